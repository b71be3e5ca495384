#include "engine/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {

namespace {

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("font: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

std::shared_ptr<Texture> FromSurface(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    auto t = Texture::FromRgba(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

int WrapAlign(HorizontalAlign a) {
    switch (a) {
        case HorizontalAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case HorizontalAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file;
    const std::string base = Paths::ResolveAsset(path);
    std::error_code ec;
    if (!base.empty()) {
        for (const char* ext : {"", ".ttf", ".otf"})
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                file = base + ext;
                break;
            }
    }
    auto font = file.empty() ? nullptr : std::make_shared<Font>(file);
    if (!font) Log::Warning("font: no font at " + std::string(path));
    cache.emplace(std::string(path), font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Load(kDefaultPath);
}

Font::~Font() {
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : mSizes)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Font::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = mSizes.find(pixelSize); it != mSizes.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(mFile.c_str(), pixelSize);
    if (!f) Log::Error("font: cannot open " + mFile + ": " + TTF_GetError());
    mSizes[pixelSize] = f;
    return f;
}

int Font::LineHeight(int pixelSize) {
    TTF_Font* f = At(pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

std::shared_ptr<Texture> Font::Render(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TTF_Font* f = At(style.pixelSize);
    if (!f) return nullptr;
    const std::string s(text);
    TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(f, WrapAlign(style.align));
    const Uint32 wrap = static_cast<Uint32>(std::max(0, style.wrapWidth));
    // Without an outline the text is white and tinted when drawn, so a colour change
    // costs nothing; with one, both colours are baked in.
    const Color fill = style.outlinePixels > 0 ? style.color : Color::White();
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), ToSdl(fill), wrap);
    if (!body) return nullptr;
    if (style.outlinePixels > 0) {
        TTF_SetFontOutline(f, style.outlinePixels);
        SDL_Surface* outline = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), ToSdl(style.outlineColor), wrap);
        TTF_SetFontOutline(f, 0);
        if (outline) {
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            SDL_Rect at{style.outlinePixels, style.outlinePixels, body->w, body->h};
            SDL_BlitSurface(body, nullptr, outline, &at);
            SDL_FreeSurface(body);
            body = outline;
        }
    }
    auto t = FromSurface(body);
    SDL_FreeSurface(body);
    return t;
}

Vec2 Font::Measure(std::string_view text, const TextStyle& style) {
    if (text.empty()) return {};
    TTF_Font* f = At(style.pixelSize);
    if (!f) return {};
    TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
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
            int w = 0, h = 0;
            TTF_SizeUTF8(f, line.c_str(), &w, &h);
            if (style.wrapWidth <= 0 || w <= style.wrapWidth) {
                widest = std::max(widest, static_cast<float>(w));
                ++lines;
                break;
            }
            int fit = 0, count = 0;
            TTF_MeasureUTF8(f, line.c_str(), style.wrapWidth, &fit, &count);
            size_t cut = line.rfind(' ', static_cast<size_t>(std::max(count, 1)));
            if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(std::max(count, 1));
            widest = std::max(widest, static_cast<float>(std::min(style.wrapWidth, w)));
            ++lines;
            line = line.substr(std::min(line.size(), cut + (line[cut] == ' ' ? 1 : 0)));
        } while (!line.empty());
        start = end + 1;
    }
    return {widest + 2.0f * style.outlinePixels,
            static_cast<float>(lines * TTF_FontLineSkip(f) + 2 * style.outlinePixels)};
}

}  // namespace engine
