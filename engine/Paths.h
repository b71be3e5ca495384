#pragma once
// Where the game reads its assets and writes its saves.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // The assets folder; every resource path resolves inside it. Unless set: the game's
    // PREFIX_ASSETS environment variable (GameIdentity), else the source tree's assets.
    static const std::string& AssetsDir();
    static void SetAssetsDir(std::string dir);
    // The persistent data folder (preference store, log, downloads); created on first use.
    static const std::string& DataDir();
    static void SetDataDir(std::string dir);
    // The XDG data folder for the game (GameIdentity::dataFolder): $XDG_DATA_HOME/FOLDER when
    // that is an absolute path, else $HOME/.local/share/FOLDER; none without an absolute HOME.
    // DataDir() is then empty and the store keeps everything in memory.
    static std::optional<std::string> DefaultDataDir();
    static constexpr const char* kNoDataDir =
        "HOME is not set and XDG_DATA_HOME is not an absolute path; give the folder with --data-dir DIR";
    // Joins a relative resource path under the assets folder; empty when the path would
    // leave it (absolute, or a ".." piece).
    static std::string ResolveAsset(std::string_view relative);
};

}  // namespace engine
