/*
 * Settles the assets and data folders on first use and keeps them in two strings shared by getters
 * and setters. An empty string means not settled yet, so a setter called first wins, and setting
 * an empty one makes the getter work it out again. ResolveAsset goes through AssetsDir(), so it
 * may be the call that settles that folder.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/GameIdentity.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::string gAssets;
std::string gData;
}  // namespace

const std::string& Paths::AssetsDir() {
    if (gAssets.empty()) {
        gAssets = GameIdentity::Current().Environment("ASSETS").value_or(TIDEMOOR_SOURCE_ASSETS);
    }
    return gAssets;
}

void Paths::SetAssetsDir(std::string dir) {
    gAssets = std::move(dir);
}

std::optional<std::string> Paths::DefaultDataDir() {
    const std::string& folder = GameIdentity::Current().dataFolder;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rule says.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + folder;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/" + folder;
    return std::nullopt;
}

const std::string& Paths::DataDir() {
    if (gData.empty()) {
        if (auto dir = DefaultDataDir()) {
            SetDataDir(std::move(*dir));
        } else {
            // gData stays empty here, so later calls search again; the flag keeps them from
            // logging again.
            static bool told = false;
            if (!told) Log::Error(std::string("no data folder: ") + kNoDataDir);
            told = true;
        }
    }
    return gData;
}

void Paths::SetDataDir(std::string dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("data folder " + dir + " cannot be created: " + ec.message());
    // Kept even when creating it failed, so DataDir() does not try again.
    gData = std::move(dir);
}

std::string Paths::ResolveAsset(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return {};
    const std::filesystem::path rel{std::string(relative)};
    // Whole pieces are compared: "a/../b" is refused, "a..b" is not.
    for (const auto& piece : rel)
        if (piece == "..") return {};
    return (std::filesystem::path(AssetsDir()) / rel).string();
}

}  // namespace engine
