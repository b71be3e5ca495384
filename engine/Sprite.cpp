/*
 * Loads sprites and textures by asset path and remembers the results until ClearCache. A sheet can
 * come from a JSON file, a folder of images or a single image, tried in that order by ReadSheet.
 * Sprites::Load prefers a sprite described by a JSON sheet and otherwise wraps the whole image.
 * Failures are remembered as well, so a missing asset is not looked for again until the cache is
 * cleared.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {

namespace fs = std::filesystem;

// The rect's y is flipped: the minimum corner takes the larger v. In a 200 by 100 texture the rect
// {50, 20, 100, 40} gives uvMin (0.25, 0.6) and uvMax (0.75, 0.2). Without a texture the corners
// are those of a full one.
Vec2 Sprite::uvMin() const {
    if (!texture) return {0, 1};
    return {rect.x / texture->width(), (rect.y + rect.height) / texture->height()};
}

Vec2 Sprite::uvMax() const {
    if (!texture) return {1, 0};
    return {(rect.x + rect.width) / texture->width(), rect.y / texture->height()};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture)
        s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Moved only now, since the rect above still reads the texture's size.
    s->texture = std::move(texture);
    return s;
}

namespace {

// All three maps are keyed by the path as the caller wrote it, so two spellings of one asset are
// two entries. std::less<> lets a string_view be looked up without building a string.
struct Cache {
    std::map<std::string, std::vector<std::shared_ptr<Sprite>>, std::less<>> sheets;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    int sheetLoads = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsImage(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".png" || ext == ".svg" || ext == ".jpg" || ext == ".jpeg";
}

// Up to n numbers of a list member ("rect": [x, y, w, h]); missing ones keep their value.
void Numbers(const nlohmann::json& node, const char* key, float* out, size_t n, const std::string& where) {
    const auto& list = JsonFields::List(node, key, where);
    for (size_t i = 0; i < list.size() && i < n; ++i)
        out[i] = JsonFields::As<float>(list[i], JsonFields::Join(where, key) + "/" + std::to_string(i));
}

std::vector<std::shared_ptr<Sprite>> ReadJsonSheet(const std::string& jsonFile, std::string_view path) {
    std::vector<std::shared_ptr<Sprite>> out;
    std::ifstream in(jsonFile);
    // Exceptions are off here, so a file that cannot be opened or parsed yields a discarded value
    // and takes the error branch below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("sprites: " + jsonFile + " is not a JSON object");
        return out;
    }
    try {
        const std::string image = JsonFields::Get(doc, "image", "");
        // The image is named relative to the folder of the JSON file, not to the asset root.
        const fs::path imageFile = fs::path(jsonFile).parent_path() / image;
        auto texture = image.empty() ? nullptr : Texture::LoadFile(imageFile.string());
        if (!texture) {
            Log::Error("sprites: the sheet " + std::string(path) + " has no readable image " +
                       imageFile.string());
            return out;
        }
        const float ppu = JsonFields::Get(doc, "pixelsPerUnit", 100.0f);
        const auto& list = JsonFields::List(doc, "sprites");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& item = list[i];
            const std::string where = "sprites/" + std::to_string(i);
            if (!item.is_object()) JsonFields::Fail(where, "an object");
            auto s = std::make_shared<Sprite>();
            s->name = JsonFields::Get(item, "name", "", where);
            if (s->name.empty()) JsonFields::Fail(where + "/name", "a sprite's name");
            s->texture = texture;
            // These defaults stand for what the sheet leaves out: the whole texture, a centred
            // pivot and no border. A border of [4, 6] becomes {4, 6, 0, 0}.
            float rect[4] = {0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())};
            Numbers(item, "rect", rect, 4, where);
            s->rect = {rect[0], rect[1], rect[2], rect[3]};
            float pivot[2] = {0.5f, 0.5f};
            Numbers(item, "pivot", pivot, 2, where);
            s->pivot = {pivot[0], pivot[1]};
            float border[4] = {0, 0, 0, 0};
            Numbers(item, "border", border, 4, where);
            s->border = {border[0], border[1], border[2], border[3]};
            // The sprite's own value wins over the sheet's, which in turn falls back to 100.
            s->pixelsPerUnit = JsonFields::Get(item, "pixelsPerUnit", ppu, where);
            out.push_back(std::move(s));
        }
    } catch (const JsonFieldError& e) {
        // A sheet is all or nothing: half a sheet would draw the wrong pictures silently.
        Log::Error("sprites: " + jsonFile + ": " + e.what());
        out.clear();
    }
    return out;
}

std::vector<std::shared_ptr<Sprite>> ReadSheet(std::string_view path) {
    const std::string base = Paths::ResolveAsset(path);
    if (base.empty()) return {};
    std::error_code ec;
    if (fs::is_regular_file(base + ".json", ec)) return ReadJsonSheet(base + ".json", path);
    if (fs::is_directory(base, ec)) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(base, ec))
            if (e.is_regular_file() && IsImage(e.path())) files.push_back(e.path());
        // Directory order is unspecified, so sorting keeps the sprites in the same order on each
        // run. It compares text: 10.png comes before 2.png.
        std::sort(files.begin(), files.end());
        std::vector<std::shared_ptr<Sprite>> out;
        // An image that fails to load is left out and the rest are kept, unlike in a JSON sheet.
        for (const auto& f : files)
            if (auto t = Texture::LoadFile(f.string()))
                out.push_back(Sprite::FromTexture(t, f.stem().string()));
        return out;
    }
    const std::string image = Sprites::FindImageFile(path);
    if (!image.empty())
        if (auto t = Texture::LoadFile(image))
            return {Sprite::FromTexture(t, fs::path(image).stem().string())};
    return {};
}

}  // namespace

std::string Sprites::FindImageFile(std::string_view path) {
    const std::string base = Paths::ResolveAsset(path);
    if (base.empty()) return {};
    std::error_code ec;
    // The extension is appended, not replaced, and the first match wins: for Panel, Panel.png
    // hides Panel.svg. A .jpeg is found only when the path itself ends in it, through the check
    // after this loop.
    for (const char* ext : {".png", ".svg", ".jpg"})
        if (fs::is_regular_file(base + ext, ec)) return base + ext;
    if (IsImage(base) && fs::is_regular_file(base, ec)) return base;
    return {};
}

// The returned reference stays good while other sheets are loaded, because map entries do not
// move, but ClearCache ends it.
const std::vector<std::shared_ptr<Sprite>>& Sprites::LoadSheet(std::string_view path) {
    Cache& c = TheCache();
    if (auto it = c.sheets.find(path); it != c.sheets.end()) return it->second;
    ++c.sheetLoads;
    return c.sheets.emplace(std::string(path), ReadSheet(path)).first->second;
}

std::shared_ptr<Sprite> Sprites::Find(std::string_view sheet, std::string_view name) {
    for (const auto& s : LoadSheet(sheet))
        if (s->name == name) return s;
    return nullptr;
}

std::shared_ptr<Texture> Sprites::LoadTexture(std::string_view path) {
    Cache& c = TheCache();
    if (auto it = c.textures.find(path); it != c.textures.end()) return it->second;
    const std::string file = FindImageFile(path);
    auto t = file.empty() ? nullptr : Texture::LoadFile(file);
    // A null texture is stored too, which saves the file search next time.
    c.textures.emplace(std::string(path), t);
    return t;
}

std::shared_ptr<Sprite> Sprites::Load(std::string_view path) {
    Cache& c = TheCache();
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
    // For UI/Kit/Panel this is Panel, the name a sprite in the sheet must have to be chosen.
    const std::string name = fs::path(std::string(path)).filename().string();
    std::shared_ptr<Sprite> s;
    // A sheet of the same name beside the image gives it its borders and pivot (UI/Kit/Panel).
    const std::string base = Paths::ResolveAsset(path);
    std::error_code ec;
    // Only a JSON sheet is asked for here, since LoadSheet would also accept a folder or a bare
    // image.
    if (!base.empty() && fs::is_regular_file(base + ".json", ec))
        for (const auto& one : LoadSheet(path))
            if (one->name == name) {
                s = one;
                break;
            }
    // Reached without a JSON sheet, and also when the sheet failed or has no sprite of that name.
    if (!s)
        if (auto t = LoadTexture(path)) s = Sprite::FromTexture(t, name);
    c.sprites.emplace(std::string(path), s);
    return s;
}

int Sprites::sheetLoads() {
    return TheCache().sheetLoads;
}

// Sprites and textures still held through a shared_ptr elsewhere live on, and a later load makes
// new ones beside them. The sheetLoads count is not reset.
void Sprites::ClearCache() {
    Cache& c = TheCache();
    c.sheets.clear();
    c.textures.clear();
    c.sprites.clear();
}

}  // namespace engine
