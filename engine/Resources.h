#pragma once
// Loading by resource path: "Data/levels" is a file under the assets folder with that
// name and an extension its type accepts (assets/Data/levels.json). Each type has one
// loader; the backend registers sprites, sheets, textures and audio. Loads are cached
// by type and path until nothing outside the cache holds them and a purge runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Task.h"

namespace engine {

// A text resource: the whole file as it is.
class TextAsset {
public:
    TextAsset(std::string name, std::string text) : mName(std::move(name)), mText(std::move(text)) {}
    const std::string& name() const { return mName; }
    const std::string& text() const { return mText; }

private:
    std::string mName;
    std::string mText;
};

// A parsed JSON resource; members keep the order of the file.
class JsonAsset {
public:
    JsonAsset(std::string name, nlohmann::ordered_json json)
        : mName(std::move(name)), mJson(std::move(json)) {}
    const std::string& name() const { return mName; }
    const nlohmann::ordered_json& json() const { return mJson; }

private:
    std::string mName;
    nlohmann::ordered_json mJson;
};

// What a loader is given: the resource path asked for and the file found for it.
struct AssetFile {
    std::string path;       // "Data/levels"
    std::string file;       // the full file path
    std::string extension;  // "json", no dot
    std::string name;       // the last piece of the path: "levels"
};

class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const AssetFile&)>;

    // Installs the loader of T (replacing any earlier one and dropping T's cached entries).
    // The extensions are tried in order; an empty list accepts any file of that name.
    // A loader answers null (after its own log line) when the file is not a T.
    template <class T>
    static void RegisterLoader(std::string typeName, std::vector<std::string> extensions, Loader<T> load) {
        RegisterAny(
            typeid(T), std::move(typeName), std::move(extensions),
            [load = std::move(load)](const AssetFile& f) -> std::shared_ptr<void> { return load(f); });
    }

    // Loads now; null (and a log line) when there is nothing of type T at the path.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }

    // The same, awaited: completes on a later frame, as an engine's asynchronous load does.
    template <class T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path) {
        struct Pending {
            Pending() { ++sAsyncPending; }
            ~Pending() { --sAsyncPending; }  // also when the routine is dropped at shutdown
        } pending;
        co_await NextFrame();
        co_return Load<T>(path);
    }

    // The file a load of T at the path would read; empty when there is none or the path is refused.
    template <class T>
    static std::string FindFile(std::string_view path) {
        return FindAny(typeid(T), path).file;
    }

    // Drops cached entries nothing else holds any more (the low-memory notice calls it).
    // Answers how many were dropped.
    static size_t UnloadUnusedAssets();
    // Drops the whole cache; tests call it between cases.
    static void ClearCache();
    static size_t cachedCount();
    // Files read by loaders since the start (cache hits do not count).
    static int64_t loadCount() { return sLoadCount; }
    // Asynchronous loads started and not yet complete.
    static int asyncPending() { return sAsyncPending; }

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const AssetFile&)>;
    static void RegisterAny(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                            AnyLoader load);
    static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
    static AssetFile FindAny(std::type_index type, std::string_view path);

    static inline int64_t sLoadCount = 0;
    static inline int sAsyncPending = 0;
};

}  // namespace engine
