/*
 * Turns a resource path into a shared font, and through it measures, spaces and renders text. Load
 * looks a path up once and keeps the answer for the whole run. Each font then opens one face per
 * pixel size, on first use; LineHeight, Render and Measure go through that face and have a
 * fallback for when it is null.
 */
#include "engine/Font.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {

std::shared_ptr<Font> Font::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file;
    const std::string base = Paths::ResolveAsset(path);
    std::error_code ec;
    if (!base.empty()) {
        // The path is tried as given, then with .ttf, then .otf; the first regular file wins.
        for (const char* ext : {"", ".ttf", ".otf"})
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                file = base + ext;
                break;
            }
    }
    auto font = file.empty() ? nullptr : std::make_shared<Font>(file);
    if (!font) Log::Warning("font: no font at " + std::string(path));
    // A miss is stored as null too, so a missing font is searched for and warned about once per
    // path.
    cache.emplace(std::string(path), font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Load(kDefaultPath);
}

FontFace* Font::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = mSizes.find(pixelSize); it != mSizes.end()) return it->second.get();
    auto face = MediaLibrary::Current().OpenFont(mFile, pixelSize);
    return (mSizes[pixelSize] = std::move(face)).get();
}

int Font::LineHeight(int pixelSize) {
    FontFace* f = At(pixelSize);
    return f ? f->LineSkip() : pixelSize;
}

std::shared_ptr<Texture> Font::Render(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    FontFace* f = At(style.pixelSize);
    return f ? f->Render(text, style) : nullptr;
}

Vec2 Font::Measure(std::string_view text, const TextStyle& style) {
    if (text.empty()) return {};
    FontFace* f = At(style.pixelSize);
    if (!f) return {};
    // Line by line, breaking at words when a line is wider than the wrap width.
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    const std::string s(text);
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(start, end - start);
        do {
            const int w = f->Width(line, style.bold);
            if (style.wrapWidth <= 0 || w <= style.wrapWidth) {
                widest = std::max(widest, static_cast<float>(w));
                ++lines;
                break;
            }
            const int count = f->FittingCharacters(line, style.wrapWidth, style.bold);
            // Breaks at the last space within reach: with 7 fitting, "hello world" cuts at 5 and
            // goes on with "world". Without a usable space it cuts mid-word, by at least one so
            // the loop advances.
            size_t cut = line.rfind(' ', static_cast<size_t>(std::max(count, 1)));
            if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(std::max(count, 1));
            widest = std::max(widest, static_cast<float>(std::min(style.wrapWidth, w)));
            ++lines;
            line = line.substr(std::min(line.size(), cut + (line[cut] == ' ' ? 1 : 0)));
        } while (!line.empty());
        start = end + 1;
    }
    // The outline counts on both sides: 100 wide, two lines of 40 and an outline of 2 give 104 by
    // 84.
    return {widest + 2.0f * style.outlinePixels,
            static_cast<float>(lines * f->LineSkip() + 2 * style.outlinePixels)};
}

}  // namespace engine
