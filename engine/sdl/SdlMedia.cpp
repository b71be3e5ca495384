// The media library over SDL2_image (image files) and SDL2_ttf (fonts). Needs no window
// or video subsystem, so headless runs use it too.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Media.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Runs at each font opening. Once SDL_ttf is up it returns at once; after a failed start the next
// call tries again.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("font: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

SDL_Color ToSdl(Color c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
    // 255.5, cut to 255.
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Any surface as an RGBA texture; the surface stays the caller's.
std::shared_ptr<Texture> FromSurface(SDL_Surface* s) {
    // Converting first means one byte order reaches the texture whatever the file or font gave.
    // The pitch goes along because surface rows may be padded.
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

class TtfFace : public FontFace {
public:
    // Takes over the font: the destructor closes it, so nobody else may.
    explicit TtfFace(TTF_Font* font) : mFont(font) {}
    ~TtfFace() override {
        // TTF_Quit may have run before this face dies, and a font must not be closed after that.
        if (TTF_WasInit()) TTF_CloseFont(mFont);
    }

    int LineSkip() override { return TTF_FontLineSkip(mFont); }

    int Width(std::string_view line, bool bold) override {
        // Style is state kept in the font, so each measuring or drawing call sets it first;
        // otherwise the last call's bold would leak into this one.
        TTF_SetFontStyle(mFont, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        int w = 0, h = 0;
        // The copy supplies the terminating zero, which a string_view need not have.
        TTF_SizeUTF8(mFont, std::string(line).c_str(), &w, &h);
        return w;
    }

    int FittingCharacters(std::string_view line, int width, bool bold) override {
        TTF_SetFontStyle(mFont, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        int extent = 0, count = 0;
        // The count is in characters, not bytes: an accented letter of two UTF-8 bytes counts
        // once.
        TTF_MeasureUTF8(mFont, std::string(line).c_str(), width, &extent, &count);
        return count;
    }

    std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style) override {
        if (text.empty()) return nullptr;
        const std::string s(text);
        TTF_SetFontStyle(mFont, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontWrappedAlign(mFont, WrapAlign(style.align));
        // A negative width cast straight to Uint32 would become a huge one. Zero breaks lines only
        // at newlines.
        const Uint32 wrap = static_cast<Uint32>(std::max(0, style.wrapWidth));
        // Without an outline the text is white and tinted when drawn, so a colour change
        // costs nothing; with one, both colours are baked in.
        const Color fill = style.outlinePixels > 0 ? style.color : Color::White();
        SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(mFont, s.c_str(), ToSdl(fill), wrap);
        if (!body) return nullptr;
        if (style.outlinePixels > 0) {
            // The outline is font state too, so it is set only around this one call and put back
            // to 0 before anything else measures or draws.
            TTF_SetFontOutline(mFont, style.outlinePixels);
            SDL_Surface* outline =
                TTF_RenderUTF8_Blended_Wrapped(mFont, s.c_str(), ToSdl(style.outlineColor), wrap);
            TTF_SetFontOutline(mFont, 0);
            if (outline) {
                SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
                // The outlined picture grows by the outline's width on each side, so with 2 pixels
                // the body goes at (2, 2) to sit centred in it.
                SDL_Rect at{style.outlinePixels, style.outlinePixels, body->w, body->h};
                SDL_BlitSurface(body, nullptr, outline, &at);
                SDL_FreeSurface(body);
                // The body's surface gives way to the combined one, so the single free below
                // serves both cases. If the outline fails, the plain body is used.
                body = outline;
            }
        }
        auto t = FromSurface(body);
        SDL_FreeSurface(body);
        return t;
    }

private:
    TTF_Font* mFont;
};

class SdlMedia : public MediaLibrary {
public:
    std::shared_ptr<Texture> LoadImage(const std::string& path) override {
        if (!mImageStarted) {
            // Set before the call, so the start is tried once whatever comes of it.
            mImageStarted = true;
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        }
        SDL_Surface* loaded = IMG_Load(path.c_str());
        // An unreadable file gives null without a log line here; a failed conversion below is
        // logged.
        if (!loaded) return nullptr;
        auto t = FromSurface(loaded);
        SDL_FreeSurface(loaded);
        if (!t) Log::Error("texture: cannot convert " + path + ": " + SDL_GetError());
        return t;
    }

    std::unique_ptr<FontFace> OpenFont(const std::string& file, int pixelSize) override {
        if (!EnsureTtf()) return nullptr;
        TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) {
            Log::Error("font: cannot open " + file + ": " + TTF_GetError());
            return nullptr;
        }
        return std::make_unique<TtfFace>(f);
    }

private:
    bool mImageStarted = false;
};

}  // namespace

std::unique_ptr<MediaLibrary> MakeSdlMediaLibrary() {
    return std::make_unique<SdlMedia>();
}

}  // namespace engine
