#include "engine/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {

namespace fs = std::filesystem;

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
    s->texture = std::move(texture);
    return s;
}

namespace {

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

float Num(const nlohmann::json& a, size_t i, float fallback) {
    return a.is_array() && i < a.size() && a[i].is_number() ? a[i].get<float>() : fallback;
}

std::vector<std::shared_ptr<Sprite>> ReadJsonSheet(const std::string& jsonFile, std::string_view path) {
    std::vector<std::shared_ptr<Sprite>> out;
    std::ifstream in(jsonFile);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("sprites: " + jsonFile + " is not a JSON object");
        return out;
    }
    const std::string image = doc.value("image", "");
    const fs::path imageFile = fs::path(jsonFile).parent_path() / image;
    auto texture = image.empty() ? nullptr : Texture::LoadFile(imageFile.string());
    if (!texture) {
        Log::Error("sprites: the sheet " + std::string(path) + " has no readable image " +
                   imageFile.string());
        return out;
    }
    const float ppu = doc.value("pixelsPerUnit", 100.0f);
    const auto& list = doc["sprites"];
    if (!list.is_array()) return out;
    for (const auto& item : list) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
        auto s = std::make_shared<Sprite>();
        s->name = item["name"].get<std::string>();
        s->texture = texture;
        const auto& r = item.contains("rect") ? item["rect"] : nlohmann::json();
        s->rect = {Num(r, 0, 0), Num(r, 1, 0), Num(r, 2, static_cast<float>(texture->width())),
                   Num(r, 3, static_cast<float>(texture->height()))};
        if (item.contains("pivot")) s->pivot = {Num(item["pivot"], 0, 0.5f), Num(item["pivot"], 1, 0.5f)};
        if (item.contains("border")) {
            const auto& b = item["border"];
            s->border = {Num(b, 0, 0), Num(b, 1, 0), Num(b, 2, 0), Num(b, 3, 0)};
        }
        s->pixelsPerUnit = item.value("pixelsPerUnit", ppu);
        out.push_back(std::move(s));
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
        std::sort(files.begin(), files.end());
        std::vector<std::shared_ptr<Sprite>> out;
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
    for (const char* ext : {".png", ".svg", ".jpg"})
        if (fs::is_regular_file(base + ext, ec)) return base + ext;
    if (IsImage(base) && fs::is_regular_file(base, ec)) return base;
    return {};
}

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
    c.textures.emplace(std::string(path), t);
    return t;
}

std::shared_ptr<Sprite> Sprites::Load(std::string_view path) {
    Cache& c = TheCache();
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
    auto t = LoadTexture(path);
    auto s = t ? Sprite::FromTexture(t, fs::path(std::string(path)).filename().string()) : nullptr;
    c.sprites.emplace(std::string(path), s);
    return s;
}

int Sprites::sheetLoads() {
    return TheCache().sheetLoads;
}

void Sprites::ClearCache() {
    Cache& c = TheCache();
    c.sheets.clear();
    c.textures.clear();
    c.sprites.clear();
}

}  // namespace engine
