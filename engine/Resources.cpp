/*
 * Finds, loads and caches assets by type and resource path. One registry holds a loader for each
 * type and the cache of loaded objects. A load checks the loader, then the path, then the cache,
 * and only then searches the disk and runs the loader. Objects are kept as shared_ptr<void> and
 * cast back by the typed templates in the header, which is sound because the type is part of the
 * cache key.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct LoaderEntry {
    std::string typeName;
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const AssetFile&)> load;
};

// The type belongs to the key because one path can be loaded as several types: "Data/levels" may
// be cached both as a TextAsset and as a JsonAsset.
struct CacheKey {
    std::type_index type;
    std::string path;
    bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : path < o.path; }
};

struct Registry {
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<CacheKey, std::shared_ptr<void>> cache;
    bool builtinsInstalled = false;
};

// A function-local static is built on first use, so loaders can be registered during static
// initialisation in any order.
Registry& R() {
    static Registry registry;
    return registry;
}

// Binary mode keeps the bytes as they are, with no line-ending conversion. False means the file
// did not open or a read failed; an empty file is a success.
bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

void InstallBuiltins() {
    Registry& r = R();
    if (r.builtinsInstalled) return;
    r.builtinsInstalled = true;
    r.loaders.emplace(typeid(TextAsset),
                      LoaderEntry{"text",
                                  {"txt", "json", "csv", "bytes", "xml", "html", "htm", "yaml", "fnt"},
                                  [](const AssetFile& f) -> std::shared_ptr<void> {
                                      std::string text;
                                      if (!ReadFile(f.file, text)) {
                                          Log::Error("resources: cannot read " + f.file);
                                          return nullptr;
                                      }
                                      return std::make_shared<TextAsset>(f.name, std::move(text));
                                  }});
    r.loaders.emplace(typeid(JsonAsset),
                      LoaderEntry{"json", {"json"}, [](const AssetFile& f) -> std::shared_ptr<void> {
                                      std::string text;
                                      if (!ReadFile(f.file, text)) {
                                          Log::Error("resources: cannot read " + f.file);
                                          return nullptr;
                                      }
                                      // The last argument turns exceptions off, so bad JSON comes
                                      // back as a discarded value, tested next.
                                      auto json = nlohmann::ordered_json::parse(text, nullptr, false);
                                      if (json.is_discarded()) {
                                          Log::Error("resources: " + f.file + " is not valid JSON");
                                          return nullptr;
                                      }
                                      return std::make_shared<JsonAsset>(f.name, std::move(json));
                                  }});
}

// Every lookup and registration passes through InstallBuiltins, so the text and JSON loaders need
// no set-up call. The pointer leads into the registry, and registering the same type again
// overwrites what it points to.
const LoaderEntry* FindLoader(std::type_index type) {
    InstallBuiltins();
    auto it = R().loaders.find(type);
    return it == R().loaders.end() ? nullptr : &it->second;
}

}  // namespace

void Resources::RegisterAny(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                            AnyLoader load) {
    InstallBuiltins();
    Registry& r = R();
    // FindAny adds the dot itself, so ".json" and "json" are both accepted here.
    for (auto& ext : extensions)
        if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    r.loaders.insert_or_assign(type,
                               LoaderEntry{std::move(typeName), std::move(extensions), std::move(load)});
    // Objects made by the earlier loader leave the cache, so the next load uses the new one.
    // Callers that still hold such an object keep it.
    std::erase_if(r.cache, [&](const auto& entry) { return entry.first.type == type; });
}

// Answers an empty AssetFile when there is no loader, the path is refused or no file matches;
// callers test the file member.
AssetFile Resources::FindAny(std::type_index type, std::string_view path) {
    const LoaderEntry* loader = FindLoader(type);
    const std::string base = Paths::ResolveAsset(path);
    if (!loader || base.empty()) return {};
    AssetFile found;
    found.path = std::string(path);
    found.name = fs::path(base).filename().string();
    std::error_code ec;
    if (!loader->extensions.empty()) {
        // The order of the extensions decides: for a TextAsset, levels.txt wins over levels.json
        // when both exist.
        for (const auto& ext : loader->extensions) {
            const std::string file = base + "." + ext;
            // The error_code form does not throw, so a missing or unreadable file just moves on to
            // the next extension.
            if (fs::is_regular_file(file, ec)) {
                found.file = file;
                found.extension = ext;
                return found;
            }
        }
        return {};
    }
    // Any extension: the first file of that name, in name order so the choice is stable.
    const fs::path folder = fs::path(base).parent_path();
    std::vector<fs::path> matches;
    // A folder that cannot be opened sets ec and yields no matches. The whole stem must match:
    // "levels.bak.json" has the stem "levels.bak" and is not taken for "levels".
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().stem().string() == found.name && it->path().has_extension())
            matches.push_back(it->path());
    if (matches.empty()) return {};
    std::sort(matches.begin(), matches.end());
    found.file = matches.front().string();
    // extension() includes the dot, which substr(1) removes. The has_extension() test above
    // guarantees there is one to remove.
    found.extension = matches.front().extension().string().substr(1);
    return found;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
    const LoaderEntry* loader = FindLoader(type);
    if (!loader) {
        Log::Error(std::string("resources: no loader for the type of \"") + std::string(path) + "\" (" +
                   type.name() + ")");
        return nullptr;
    }
    if (Paths::ResolveAsset(path).empty()) {
        Log::Error("resources: refused the path \"" + std::string(path) + "\": it leaves the assets folder");
        return nullptr;
    }
    Registry& r = R();
    CacheKey key{type, std::string(path)};
    // The key holds the path exactly as written, so two spellings of one file are cached
    // separately.
    if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;

    const AssetFile file = FindAny(type, path);
    if (file.file.empty()) {
        Log::Warning("resources: no " + loader->typeName + " at \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Counts loader calls, including those that then answer null.
    ++sLoadCount;
    auto load = loader->load;  // a loader may load other types, or even replace loaders
    auto loaded = load(file);
    // Failures are not cached, so a later call tries the disk again. If the loader itself loaded
    // this same key, the entry already there stays and this call still answers its own object.
    if (loaded) r.cache.emplace(std::move(key), loaded);
    return loaded;
}

size_t Resources::UnloadUnusedAssets() {
    // Repeats until nothing changes: dropping a sheet may free the texture it held.
    size_t total = 0;
    // A count of 1 means the cache is the only holder. If one pass drops a sheet and the next its
    // texture, a third drops nothing and ends the loop with a total of 2. The starting 1 only lets
    // the loop begin and is not counted.
    for (size_t dropped = 1; dropped > 0; total += dropped)
        dropped = std::erase_if(R().cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    return total;
}

// Loaders and the load count stay, and objects held elsewhere live on. Loading such a path again
// makes a second, separate object.
void Resources::ClearCache() {
    R().cache.clear();
}

size_t Resources::cachedCount() {
    return R().cache.size();
}

}  // namespace engine
