#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DrawingTypes.h"
#include "engine/GameIdentity.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/sdl/SoftRaster.h"

namespace engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(sizeof(uint32_t) == sizeof(int), "indices are passed to SDL as int");

struct SdlGpu : GpuTexture {
    const void* owner = nullptr;
    SDL_Texture* texture = nullptr;
    // Visible texel bounds of texture rectangles, for this version of the pixels.
    std::unordered_map<uint64_t, std::array<int, 4>> visible;
    // Rectangles of the texture already scaled to a size they are drawn at, for this
    // version of the pixels; keyed by the rectangle and the size.
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null until the same copy is asked for again
        int64_t lastUsed = 0;            // the frame
    };
    std::map<std::array<int, 6>, Scaled> scaled;
    void DropScaled() {
        for (auto& [key, copy] : scaled)
            if (copy.texture) SDL_DestroyTexture(copy.texture);
        scaled.clear();
    }
    ~SdlGpu() override {
        DropScaled();
        if (texture) SDL_DestroyTexture(texture);
    }
};

namespace {

Key MapKey(SDL_Keycode sym) {
    if (sym > 0 && sym < 128) return static_cast<Key>(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

}  // namespace

SdlBackend::~SdlBackend() {
    Shutdown();
}

bool SdlBackend::Init(const EngineConfig& config) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches arrive as the mouse: one pointer
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A software renderer draws into the window surface itself, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    mCaptureFrames = !config.screenshotPath.empty();
    int width = std::max(1, config.windowWidth), height = std::max(1, config.windowHeight);
    if (mMode == Mode::Surface) {
        // The software renderer's own pixel format blends fastest.
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = mSurface ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
        if (!mRenderer) {
            Log::Error(std::string("sdl: cannot make a software renderer: ") + SDL_GetError());
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("sdl: video failed to start: ") + SDL_GetError());
            return false;
        }
        mVideoStarted = true;
        if (!mWakeEvent) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1)) mWakeEvent = type;
        }
        // A size asked for must fit the display; the default phone-like size shrinks to fit a
        // small one, keeping its shape.
        SDL_Rect bounds, usable;
        if (config.windowSizeGiven && SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0 &&
            (width > bounds.w || height > bounds.h)) {
            Log::Error("sdl: the window " + std::to_string(width) + "x" + std::to_string(height) +
                       " does not fit the display (" + std::to_string(bounds.w) + "x" +
                       std::to_string(bounds.h) + ")");
            return false;
        }
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
            width = static_cast<int>(std::max<int64_t>(1, int64_t{width} * usable.h * 9 / 10 / height));
            height = usable.h * 9 / 10;
        }
        mWindow =
            SDL_CreateWindow(config.identity.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!mWindow) {
            Log::Error(std::string("sdl: cannot open a window: ") + SDL_GetError());
            return false;
        }
        // Without a display (the offscreen driver) a GPU renderer buys nothing: draw in software.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
        if (!offscreen)
            mRenderer =
                SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!mRenderer) {
            Log::Info(std::string("sdl: no accelerated renderer, using software: ") + SDL_GetError());
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!mRenderer) {
            Log::Error(std::string("sdl: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        Screen::SetFullScreenHandler([this](bool on) {
            if (mWindow && SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
                Screen::NoteFullScreen(on);
            UpdateScreenSize();
        });
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(mRenderer, &info) == 0) mRendererName = info.name ? info.name : "";
    mSoftware = mRendererName == "software";
    // PREFIX_SDL_FILLER=1 leaves triangles to SDL's own filler, to compare pictures and times.
    if (GameIdentity::Current().Environment("SDL_FILLER")) mOwnFiller = false;
    Graphics::drawsInSoftware = mSoftware;
    if (mRendererName.rfind("opengl", 0) == 0) ReportGraphicsDevice();
    Log::Info("sdl: drawing with the " + mRendererName + " renderer");
    UpdateScreenSize();
    Input::Install();
    RegisterDrawingTypes();
    // A window plays sound; a run drawing only into memory stays silent.
    Audio::Init(mMode == Mode::Surface);
    return true;
}

// The GPU's vendor as its PCI id, from the GL driver's vendor text; memory stays as the
// device information found it (GL has no portable way to ask).
void SdlBackend::ReportGraphicsDevice() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return;
    const auto* text = get(0x1F00);  // GL_VENDOR
    if (!text) return;
    const std::string vendor(reinterpret_cast<const char*>(text));
    int id = 0;
    if (vendor.find("NVIDIA") != std::string::npos)
        id = 0x10DE;
    else if (vendor.find("AMD") != std::string::npos || vendor.find("ATI") != std::string::npos)
        id = 0x1002;
    else if (vendor.find("Intel") != std::string::npos)
        id = 0x8086;
    Log::Info("sdl: graphics by " + vendor);
    if (id) Application::SetGraphicsDevice(id, Application::Device().graphicsMemoryMB);
}

void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    if (mRenderer && SDL_GetRendererOutputSize(mRenderer, &w, &h) == 0 && w > 0 && h > 0)
        Screen::SetSize(w, h);
}

bool SdlBackend::PollEvents() {
    if (mMode == Mode::Surface) return true;
    bool keepRunning = true;
    int winW = 1, winH = 1;
    if (mWindow) SDL_GetWindowSize(mWindow, &winW, &winH);
    const float sx = static_cast<float>(Screen::width()) / std::max(1, winW);
    const float sy = static_cast<float>(Screen::height()) / std::max(1, winH);
    auto toScreen = [&](int x, int y) { return Vec2{x * sx, Screen::height() - y * sy}; };
    auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                // What the window showed may be gone: the next frame is presented whatever it draws.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    mMustPresent = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Application::RaisePause(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED && Application::isPaused())
                    Application::RaisePause(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Application::RaisePause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Application::RaisePause(false);
                break;
            case SDL_APP_LOWMEMORY:
                Application::RaiseLowMemory();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) Screen::SetFullScreen(!Screen::fullScreen());
                Input::QueueKey(MapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP:
                Input::QueueKey(MapKey(e.key.keysym.sym), false);
                break;
            case SDL_TEXTINPUT:
                Input::QueueText(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                Input::QueuePointer(
                    {PointerPhase::Down, toScreen(e.button.x, e.button.y), {}, button(e.button.button)});
                break;
            case SDL_MOUSEBUTTONUP:
                Input::QueuePointer(
                    {PointerPhase::Up, toScreen(e.button.x, e.button.y), {}, button(e.button.button)});
                break;
            case SDL_MOUSEMOTION:
                Input::QueuePointer({PointerPhase::Move, toScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                Input::QueuePointer({PointerPhase::Scroll,
                                     Input::mousePosition(),
                                     {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}});
                break;
            default:
                break;
        }
    }
    return keepRunning;
}

SDL_Texture* SdlBackend::Upload(Texture* texture) {
    if (!texture) return nullptr;
    auto* gpu = dynamic_cast<SdlGpu*>(texture->gpu.get());
    if (!gpu || gpu->owner != this || !gpu->texture) {
        auto made = std::make_shared<SdlGpu>();
        made->owner = this;
        const int access = texture->isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        // In software, copies into a target in the renderer's own order of bytes run several
        // times faster than into the order pictures are kept in, and blended copies from a
        // target without alpha faster again.
        Uint32 format = SDL_PIXELFORMAT_RGBA32;
        if (texture->isRenderTarget() && mSoftware)
            format = texture->isOpaque() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        made->texture = SDL_CreateTexture(mRenderer, format, access, texture->width(), texture->height());
        if (!made->texture) {
            Log::Error(std::string("sdl: cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        made->version = 0;
        texture->gpu = made;
        mUploaded.push_back(made);
        gpu = made.get();
    }
    if (gpu->version != texture->version()) {
        SDL_SetTextureScaleMode(gpu->texture, texture->filterMode() == FilterMode::Point
                                                  ? SDL_ScaleModeNearest
                                                  : SDL_ScaleModeLinear);
        const Texture::DirtyRect& dirty = texture->dirtyRect();
        if (!texture->isRenderTarget() && dirty.width > 0 && gpu->version == texture->dirtyBase() &&
            texture->format() == TextureFormat::RGBA32) {
            // Only the block written since the last upload goes.
            const SDL_Rect rect{dirty.x, dirty.y, dirty.width, dirty.height};
            const size_t pitch = static_cast<size_t>(texture->width()) * 4;
            SDL_UpdateTexture(
                gpu->texture, &rect,
                texture->data() + static_cast<size_t>(dirty.y) * pitch + static_cast<size_t>(dirty.x) * 4,
                static_cast<int>(pitch));
        } else if (!texture->isRenderTarget()) {
            if (texture->format() == TextureFormat::Alpha8) {
                std::vector<uint8_t> rgba(static_cast<size_t>(texture->width()) * texture->height() * 4, 255);
                for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) rgba[i * 4 + 3] = texture->data()[i];
                SDL_UpdateTexture(gpu->texture, nullptr, rgba.data(), texture->width() * 4);
            } else {
                SDL_UpdateTexture(gpu->texture, nullptr, texture->data(), texture->width() * 4);
            }
        }
        gpu->version = texture->version();
        texture->MarkUploaded();
        gpu->visible.clear();
        gpu->DropScaled();
    }
    return gpu->texture;
}

// Two triangles (p, q, r) and (p, r, s) sharing the diagonal p-r: a quad with corners
// p, q, r, s in turn. Indices are relative to the batch's first vertex.
struct QuadCorners {
    uint32_t p, q, r, s;
};

namespace {

bool AsQuad(const uint32_t* i, uint32_t vertexCount, QuadCorners* out) {
    if (i[3] != i[0] || i[4] != i[2]) return false;
    const QuadCorners k{i[0], i[1], i[2], i[5]};
    if (k.p >= vertexCount || k.q >= vertexCount || k.r >= vertexCount || k.s >= vertexCount) return false;
    if (k.p == k.q || k.p == k.r || k.p == k.s || k.q == k.r || k.q == k.s || k.r == k.s) return false;
    *out = k;
    return true;
}

bool SameColour(const DrawVertex& x, const DrawVertex& a) {
    return x.r == a.r && x.g == a.g && x.b == a.b && x.a == a.a;
}

bool UniformColour(const DrawVertex* v, const QuadCorners& k) {
    return SameColour(v[k.q], v[k.p]) && SameColour(v[k.r], v[k.p]) && SameColour(v[k.s], v[k.p]);
}

// Its corners line up with the pixel axes, with one colour and texture coordinates that
// line up too: it can be a plain scaled copy (untextured: a filled rectangle).
bool AxisAligned(const DrawVertex* v, const QuadCorners& k, bool textured) {
    const DrawVertex &p = v[k.p], &q = v[k.q], &r = v[k.r], &s = v[k.s];
    const bool verticalFirst = p.x == q.x && r.x == s.x && q.y == r.y && s.y == p.y &&
                               (!textured || (p.u == q.u && r.u == s.u && q.v == r.v && s.v == p.v));
    const bool horizontalFirst = p.y == q.y && r.y == s.y && q.x == r.x && s.x == p.x &&
                                 (!textured || (p.v == q.v && r.v == s.v && q.u == r.u && s.u == p.u));
    return (verticalFirst || horizontalFirst) && UniformColour(v, k);
}

// A parallelogram on screen over an axis-aligned rectangle of the texture: one affine map
// covers both triangles. Answers the corners next to p along which u and v change.
bool AffineQuad(const DrawVertex* v, const QuadCorners& k, uint32_t* alongU, uint32_t* alongV) {
    const DrawVertex &p = v[k.p], &q = v[k.q], &r = v[k.r], &s = v[k.s];
    if (p.u == r.u || p.v == r.v) return false;
    if (p.u == q.u && r.u == s.u && q.v == r.v && s.v == p.v) {
        *alongV = k.q;
        *alongU = k.s;
    } else if (p.v == q.v && r.v == s.v && q.u == r.u && s.u == p.u) {
        *alongU = k.q;
        *alongV = k.s;
    } else {
        return false;
    }
    constexpr float kSlack = 0.01f;  // pixels
    return std::fabs(p.x + r.x - q.x - s.x) < kSlack && std::fabs(p.y + r.y - q.y - s.y) < kSlack;
}

}  // namespace

// The smallest rectangle of texels with any alpha inside [x0, x1) x [y0, y1), grown by one
// texel each way (inside the rectangle asked) so rounding in the rasteriser never loses
// an edge texel. Answers false when every texel there is fully transparent.
bool SdlBackend::VisibleTexels(SdlGpu& gpu, const Texture& texture, int x0, int y0, int x1, int y1,
                               int out[4]) {
    const uint64_t key = (static_cast<uint64_t>(x0) << 48) | (static_cast<uint64_t>(y0) << 32) |
                         (static_cast<uint64_t>(x1) << 16) | static_cast<uint64_t>(y1);
    auto found = gpu.visible.find(key);
    if (found == gpu.visible.end()) {
        const int bpp = texture.bytesPerPixel(), alpha = bpp == 4 ? 3 : 0;
        const uint8_t* px = texture.data();
        int bx0 = x1, by0 = y1, bx1 = x0 - 1, by1 = y0 - 1;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = px + (static_cast<size_t>(y) * texture.width()) * bpp + alpha;
            for (int x = x0; x < x1; ++x)
                if (row[static_cast<size_t>(x) * bpp] != 0) {
                    bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
                    by0 = std::min(by0, y), by1 = std::max(by1, y);
                }
        }
        std::array<int, 4> box{0, 0, 0, 0};
        if (bx1 >= bx0)
            box = {std::max(x0, bx0 - 1), std::max(y0, by0 - 1), std::min(x1, bx1 + 2),
                   std::min(y1, by1 + 2)};
        found = gpu.visible.emplace(key, box).first;
    }
    const auto& b = found->second;
    if (b[2] <= b[0]) return false;
    std::copy(b.begin(), b.end(), out);
    return true;
}

// SDL's software renderer takes two triangles that make an upright rectangle of one colour for a
// copy of the texture rectangle their corners name, and where those corners name no rectangle of
// texels (a ripple's squeezed cell) it draws the rectangle white. Such a quad goes as four
// triangles about its centre, which it leaves to the triangle filler.
void SdlBackend::PushQuad(const DrawVertex& p, const DrawVertex& q, const DrawVertex& r,
                          const DrawVertex& s) {
    const bool upright = (p.x == q.x && r.x == s.x && q.y == r.y && s.y == p.y) ||
                         (p.y == q.y && r.y == s.y && q.x == r.x && s.x == p.x);
    if (!upright || !SameColour(q, p) || !SameColour(r, p) || !SameColour(s, p)) {
        mPending.insert(mPending.end(), {p, q, r, p, r, s});
        return;
    }
    DrawVertex c = p;
    c.x = (p.x + q.x + r.x + s.x) * 0.25f;
    c.y = (p.y + q.y + r.y + s.y) * 0.25f;
    c.u = (p.u + q.u + r.u + s.u) * 0.25f;
    c.v = (p.v + q.v + r.v + s.v) * 0.25f;
    mPending.insert(mPending.end(), {p, q, c, q, r, c, r, s, c, s, p, c});
}

// Appends the quad's two triangles to the pending list, cut down to the part of the
// texture that shows. The affine map is kept, so every pixel still drawn samples what it
// did; the pixels dropped would have blended in nothing.
void SdlBackend::AppendTrimmed(SdlGpu* gpu, const Texture* texture, BlendMode blend, int tw, int th,
                               const DrawVertex* v, const QuadCorners& k) {
    uint32_t alongU = 0, alongV = 0;
    const bool blendsNothingWhenClear = blend == BlendMode::Alpha || blend == BlendMode::Additive;
    if (gpu && texture && blendsNothingWhenClear && !texture->isRenderTarget() && texture->data() &&
        UniformColour(v, k) && AffineQuad(v, k, &alongU, &alongV)) {
        const DrawVertex &p = v[k.p], &r = v[k.r], &eu = v[alongU], &ev = v[alongV];
        const float uLo = std::min(p.u, r.u) * tw, uHi = std::max(p.u, r.u) * tw;
        const float vLo = std::min(p.v, r.v) * th, vHi = std::max(p.v, r.v) * th;
        const int x0 = std::clamp(static_cast<int>(std::floor(uLo)), 0, tw);
        const int x1 = std::clamp(static_cast<int>(std::ceil(uHi)), 0, tw);
        const int y0 = std::clamp(static_cast<int>(std::floor(vLo)), 0, th);
        const int y1 = std::clamp(static_cast<int>(std::ceil(vHi)), 0, th);
        int box[4];
        if (x1 > x0 && y1 > y0) {
            if (!VisibleTexels(*gpu, *texture, x0, y0, x1, y1, box)) return;  // nothing shows
            if (box[0] > x0 || box[1] > y0 || box[2] < x1 || box[3] < y1) {
                // New texture bounds on p's side and r's side, then the corners through the map.
                const float nu0 = std::max(uLo, static_cast<float>(box[0])) / tw;
                const float nu1 = std::min(uHi, static_cast<float>(box[2])) / tw;
                const float nv0 = std::max(vLo, static_cast<float>(box[1])) / th;
                const float nv1 = std::min(vHi, static_cast<float>(box[3])) / th;
                const float puN = p.u <= r.u ? nu0 : nu1, ruN = p.u <= r.u ? nu1 : nu0;
                const float pvN = p.v <= r.v ? nv0 : nv1, rvN = p.v <= r.v ? nv1 : nv0;
                auto at = [&](float u, float vv) {
                    const float a = (u - p.u) / (r.u - p.u), b = (vv - p.v) / (r.v - p.v);
                    DrawVertex out = p;
                    out.x = p.x + a * (eu.x - p.x) + b * (ev.x - p.x);
                    out.y = p.y + a * (eu.y - p.y) + b * (ev.y - p.y);
                    out.u = u;
                    out.v = vv;
                    return out;
                };
                // Each corner keeps the side of u and v it had.
                auto corner = [&](const DrawVertex& c) {
                    return at(c.u == p.u ? puN : ruN, c.v == p.v ? pvN : rvN);
                };
                PushQuad(corner(v[k.p]), corner(v[k.q]), corner(v[k.r]), corner(v[k.s]));
                return;
            }
        }
    }
    PushQuad(v[k.p], v[k.q], v[k.r], v[k.s]);
}

// A white texel: untextured triangles are drawn as textured ones, since the software
// renderer fills an untextured blended triangle through a temporary surface the size of
// its bounding box, made and freed for every triangle.
SDL_Texture* SdlBackend::WhiteTexture() {
    if (!mWhite) {
        mWhite = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const uint32_t white = 0xffffffffu;
        if (mWhite) SDL_UpdateTexture(mWhite, nullptr, &white, 4);
    }
    return mWhite;
}

// SDL's software renderer draws a filtered scaled copy by stretching the rectangle into a
// temporary surface of the size drawn, every time, and blending that. A rectangle drawn
// at one size frame after frame (a card at rest) keeps the stretched image, made the same
// way, and is blended from it unscaled: the same pixels for less work. Only whole copies
// qualify, where nothing clips them, and a copy is kept once it is asked for a second time
// (a row of tiles asks again at once), so sizes that change every frame (a card growing)
// are never kept.
SDL_Texture* SdlBackend::ScaledCopy(SdlGpu& gpu, const Texture& texture, const SDL_Rect& src,
                                    const SDL_Rect& dst, const std::optional<PixelRect>& clip) {
    if (texture.isRenderTarget() || texture.format() != TextureFormat::RGBA32 ||
        texture.filterMode() != FilterMode::Bilinear)
        return nullptr;
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > mTargetW || dst.y + dst.h > mTargetH) return nullptr;
    if (clip && (dst.x < clip->x || dst.y < clip->y || dst.x + dst.w > clip->x + clip->w ||
                 dst.y + dst.h > clip->y + clip->h))
        return nullptr;
    if (src.x < 0 || src.y < 0 || src.x + src.w > texture.width() || src.y + src.h > texture.height())
        return nullptr;
    const std::array<int, 6> key{src.x, src.y, src.w, src.h, dst.w, dst.h};
    constexpr size_t kMostPerTexture = 64;
    auto found = gpu.scaled.find(key);
    if (found == gpu.scaled.end()) {
        if (gpu.scaled.size() < kMostPerTexture) gpu.scaled.emplace(key, SdlGpu::Scaled{nullptr, mFrame});
        return nullptr;
    }
    SdlGpu::Scaled& copy = found->second;
    copy.lastUsed = mFrame;
    if (copy.texture) return copy.texture;
    const auto* first = texture.data() + (static_cast<size_t>(src.y) * texture.width() + src.x) * 4;
    SDL_Surface* region = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(first), src.w, src.h, 32,
                                                             texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* stretched =
        region ? SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (stretched && SDL_SoftStretchLinear(region, nullptr, stretched, nullptr) == 0) {
        // Streaming: the software renderer run-length codes static textures, and the temporary
        // surface SDL blends from is not coded.
        copy.texture =
            SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
        if (copy.texture) SDL_UpdateTexture(copy.texture, nullptr, stretched->pixels, stretched->pitch);
    }
    SDL_FreeSurface(stretched);
    SDL_FreeSurface(region);
    return copy.texture;
}

// Scaled copies not drawn for a while go.
void SdlBackend::DropStaleScaledCopies() {
    constexpr int64_t kKeptFrames = 120;
    for (auto& weak : mUploaded)
        if (auto held = weak.lock())
            if (auto* gpu = dynamic_cast<SdlGpu*>(held.get()))
                std::erase_if(gpu->scaled, [&](auto& entry) {
                    if (mFrame - entry.second.lastUsed <= kKeptFrames) return false;
                    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
                    return true;
                });
}

// The software renderer fills triangles pixel by pixel but copies rectangles much
// faster, so axis-aligned quads (sprites, texts, card slices) go as copies, or as filled
// rectangles when untextured, and the rest are cut down to the texels that show before
// they are filled. A quad that replaces what is under it is drawn without blending.
void SdlBackend::DrawSoftware(const DrawCommand& c, SDL_Texture* tex, const std::vector<DrawVertex>& verts,
                              const std::vector<uint32_t>& idx) {
    const bool textured = tex != nullptr;
    if (!textured) tex = WhiteTexture();
    if (!tex) return;
    const DrawVertex* v = verts.data() + c.firstVertex;
    const uint32_t* in = idx.data() + c.firstIndex;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    auto* gpu = c.texture ? dynamic_cast<SdlGpu*>(c.texture->gpu.get()) : nullptr;
    const SDL_BlendMode blend = ToSdl(c.blend);
    const bool opaqueSource = DrawList::DrawsOpaque(c);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_BlendMode texBlend = blend;
    mPending.clear();
    // Untextured corners all take the one texel.
    auto corner = [&](const DrawVertex& d) {
        DrawVertex out = d;
        if (!textured) out.u = out.v = 0;
        return out;
    };
    // Triangles that are not quads go through as they are, whole ones only.
    auto pass = [&](const uint32_t* t, uint32_t n) {
        for (uint32_t j = 0; j + 3 <= n; j += 3)
            if (t[j] < c.vertexCount && t[j + 1] < c.vertexCount && t[j + 2] < c.vertexCount)
                mPending.insert(mPending.end(), {corner(v[t[j]]), corner(v[t[j + 1]]), corner(v[t[j + 2]])});
    };
    auto flush = [&] {
        if (mPending.empty()) return;
        if (FillPending(c, textured)) {
            mPending.clear();
            return;
        }
        // The batch's own blend, whatever an unblended copy before it left on the texture.
        if (texBlend != blend) {
            SDL_SetTextureBlendMode(tex, blend);
            texBlend = blend;
        }
        SDL_RenderGeometry(mRenderer, tex, reinterpret_cast<const SDL_Vertex*>(mPending.data()),
                           static_cast<int>(mPending.size()), nullptr, 0);
        mPending.clear();
    };
    bool modded = false;
    uint32_t k = 0;
    for (; k + 6 <= c.indexCount; k += 6) {
        QuadCorners q;
        if (!AsQuad(in + k, c.vertexCount, &q)) {
            pass(in + k, 6);
            continue;
        }
        if (!AxisAligned(v, q, textured)) {
            if (textured) {
                AppendTrimmed(gpu, c.texture, c.blend, tw, th, v, q);
            } else {
                const uint32_t t[6] = {q.p, q.q, q.r, q.p, q.r, q.s};
                pass(t, 6);
            }
            continue;
        }
        flush();
        const DrawVertex &a = v[q.p], &cc = v[q.r];
        const bool unblended = opaqueSource && a.a == 255;
        if (!textured) {
            // The rectangle the triangle filler covers: corners cut to whole pixels.
            const int left = static_cast<int>(std::min(a.x, cc.x)),
                      right = static_cast<int>(std::max(a.x, cc.x));
            const int top = static_cast<int>(std::min(a.y, cc.y)),
                      bottom = static_cast<int>(std::max(a.y, cc.y));
            if (right <= left || bottom <= top) continue;
            const SDL_Rect rect{left, top, right - left, bottom - top};
            SDL_SetRenderDrawColor(mRenderer, a.r, a.g, a.b, a.a);
            SDL_SetRenderDrawBlendMode(mRenderer, unblended ? SDL_BLENDMODE_NONE : blend);
            SDL_RenderFillRect(mRenderer, &rect);
            continue;
        }
        if (const SDL_BlendMode want = unblended ? SDL_BLENDMODE_NONE : blend; want != texBlend) {
            SDL_SetTextureBlendMode(tex, want);
            texBlend = want;
        }
        float u0 = a.u, u1 = cc.u, v0 = a.v, v1 = cc.v;
        float x0 = a.x, x1 = cc.x, y0 = a.y, y1 = cc.y;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y1 < y0) {
            std::swap(y0, y1);
            std::swap(v0, v1);
        }
        if (u1 < u0) {
            std::swap(u0, u1);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (v1 < v0) {
            std::swap(v0, v1);
            flip |= SDL_FLIP_VERTICAL;
        }
        const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                           std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                           std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
        // A quad of its own goes as it always has; one sharing corners with its neighbours
        // (a card's nine slices) gets whole-pixel edges cut where the triangle filler
        // would cut them, so the pieces meet without a gap or an overlap.
        const bool ownCorners = q.q == q.p + 1 && q.r == q.p + 2 && q.s == q.p + 3;
        const SDL_FRect dst = ownCorners
                                  ? SDL_FRect{x0, y0, x1 - x0, y1 - y0}
                                  : SDL_FRect{std::trunc(x0), std::trunc(y0), std::trunc(x1) - std::trunc(x0),
                                              std::trunc(y1) - std::trunc(y0)};
        if (dst.w <= 0 || dst.h <= 0) continue;
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                             static_cast<int>(dst.h)};
        if (flip == SDL_FLIP_NONE && gpu && (src.w != whole.w || src.h != whole.h))
            if (SDL_Texture* scaled = ScaledCopy(*gpu, *c.texture, src, whole, c.clip)) {
                SDL_SetTextureColorMod(scaled, a.r, a.g, a.b);
                SDL_SetTextureAlphaMod(scaled, a.a);
                SDL_SetTextureBlendMode(scaled, unblended ? SDL_BLENDMODE_NONE : blend);
                SDL_RenderCopy(mRenderer, scaled, nullptr, &whole);
                continue;
            }
        SDL_SetTextureColorMod(tex, a.r, a.g, a.b);
        SDL_SetTextureAlphaMod(tex, a.a);
        modded = true;
        SDL_RenderCopyExF(mRenderer, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    pass(in + k, c.indexCount - k);
    if (modded) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (texBlend != blend) SDL_SetTextureBlendMode(tex, blend);
    flush();
}

namespace {

bool LayoutOf(Uint32 format, soft::Layout* out) {
    if (format == SDL_PIXELFORMAT_ARGB8888)
        *out = soft::Layout::Argb;
    else if (format == SDL_PIXELFORMAT_RGB888)
        *out = soft::Layout::Xrgb;
    else
        return false;
    return true;
}

}  // namespace

// Reads a block of a render target in its own pixel order.
bool SdlBackend::ReadTarget(SDL_Texture* target, const SDL_Rect& rect, std::vector<uint32_t>& into,
                            int* layout) {
    Uint32 format = 0;
    soft::Layout l;
    if (SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) != 0 || !LayoutOf(format, &l))
        return false;
    into.resize(static_cast<size_t>(rect.w) * rect.h);
    if (SDL_RenderReadPixels(mRenderer, &rect, format, into.data(), rect.w * 4) != 0) return false;
    *layout = static_cast<int>(l);
    return true;
}

// Fills the batch's pending triangles with our own filler, straight into the pixels of the
// target: the screen's surface, or a render target's block read back and written again.
// Answers false where it cannot (another pixel order, one-channel texels), and SDL fills them.
bool SdlBackend::FillPending(const DrawCommand& c, bool textured) {
    if (!mOwnFiller) return false;
    const Texture* texture = c.texture;
    if (textured && (!texture || texture->format() != TextureFormat::RGBA32)) return false;
    const PixelRect whole{0, 0, mTargetW, mTargetH};
    const PixelRect clip = c.clip ? c.clip->Intersect(whole) : whole;
    const PixelRect touched = soft::PixelsTouched(mPending.data(), mPending.size(), clip);
    if (touched.w <= 0 || touched.h <= 0) return true;  // nothing shows

    // A picture the renderer drew costs a read back of its texels, and the batches drawn from
    // one (the water's grid, a ripple's cells) are copies SDL does about as fast as ours, or
    // faster with the read back counted (docs/PERFORMANCE.md): they stay SDL's. A batch drawn
    // into a render target is ours when it fills enough of the block read back and written.
    const bool fromTarget = textured && texture->isRenderTarget();
    if (fromTarget) return false;
    if (mTarget && soft::PixelArea(mPending.data(), mPending.size()) * 2 < 1.0 * touched.w * touched.h)
        return false;

    static const uint32_t kWhite = 0xffffffffu;
    soft::Texels texels{&kWhite, 1, 1, 1, soft::Layout::Rgba};
    if (textured) {
        // The pixels as last applied: code writes and applies them within one update.
        texels = {texture->data(), texture->width(), texture->height(), texture->width(), soft::Layout::Rgba};
    }

    if (!mTarget) {
        SDL_Surface* screen = mMode == Mode::Surface ? mSurface : SDL_GetWindowSurface(mWindow);
        soft::Layout layout;
        if (!screen || screen->w != mTargetW || screen->h != mTargetH ||
            !LayoutOf(screen->format->format, &layout))
            return false;
        SDL_RenderFlush(mRenderer);  // what SDL queued lies under these
        if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
        const soft::Canvas canvas{static_cast<uint32_t*>(screen->pixels), screen->w, screen->h,
                                  screen->pitch / 4, layout};
        soft::FillTriangles(canvas, texels, mPending.data(), mPending.size(), c.blend, clip);
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
        return true;
    }
    const SDL_Rect rect{touched.x, touched.y, touched.w, touched.h};
    int layout = 0;
    if (!ReadTarget(mTarget, rect, mTargetPixels, &layout)) return false;
    const soft::Canvas canvas{
        mTargetPixels.data(), rect.w, rect.h, rect.w, static_cast<soft::Layout>(layout), rect.x, rect.y};
    soft::FillTriangles(canvas, texels, mPending.data(), mPending.size(), c.blend, clip);
    if (SDL_UpdateTexture(mTarget, &rect, mTargetPixels.data(), rect.w * 4) != 0)
        Log::Warning(std::string("sdl: cannot write triangles into a target: ") + SDL_GetError());
    return true;
}

void SdlBackend::Execute(const DrawList& list) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    mDrawCalls = 0;
    ++mFrame;
    if (mFrame % 60 == 0) DropStaleScaledCopies();
    SDL_SetRenderTarget(mRenderer, nullptr);
    mTarget = nullptr;
    if (SDL_GetRendererOutputSize(mRenderer, &mScreenW, &mScreenH) != 0) mScreenW = mScreenH = 0;
    mTargetW = mScreenW;
    mTargetH = mScreenH;
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::SetTarget:
                SDL_RenderSetClipRect(mRenderer, nullptr);
                mTarget = c.target ? Upload(c.target) : nullptr;
                SDL_SetRenderTarget(mRenderer, mTarget);
                mTargetW = c.target ? c.target->width() : mScreenW;
                mTargetH = c.target ? c.target->height() : mScreenH;
                break;
            case DrawCommand::Kind::Clear: {
                auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
                SDL_RenderSetClipRect(mRenderer, nullptr);
                SDL_SetRenderDrawColor(mRenderer, b(c.clearColor.r), b(c.clearColor.g), b(c.clearColor.b),
                                       b(c.clearColor.a));
                SDL_RenderClear(mRenderer);
                break;
            }
            case DrawCommand::Kind::Geometry: {
                if (c.indexCount == 0) break;
                if (c.clip) {
                    if (c.clip->w <= 0 || c.clip->h <= 0) break;
                    const SDL_Rect r{c.clip->x, c.clip->y, c.clip->w, c.clip->h};
                    SDL_RenderSetClipRect(mRenderer, &r);
                } else {
                    SDL_RenderSetClipRect(mRenderer, nullptr);
                }
                SDL_Texture* tex = Upload(c.texture);
                if (tex)
                    SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
                else
                    SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(c.blend));
                if (mSoftware)
                    DrawSoftware(c, tex, verts, idx);
                else
                    SDL_RenderGeometry(mRenderer, tex,
                                       reinterpret_cast<const SDL_Vertex*>(verts.data() + c.firstVertex),
                                       static_cast<int>(c.vertexCount),
                                       reinterpret_cast<const int*>(idx.data() + c.firstIndex),
                                       static_cast<int>(c.indexCount));
                ++mDrawCalls;
                break;
            }
        }
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

void SdlBackend::Present() {
    ++mPresented;
    if (mCaptureFrames) CaptureFrame();
    SDL_RenderPresent(mRenderer);
    // How long a player looks at an empty window, whatever the log keeps:
    // tools/measure_first_frame.sh sets PREFIX_REPORT_FIRST_FRAME and reads this line.
    if (mPresented == 1 && mMode == Mode::Window && GameIdentity::Current().Environment("REPORT_FIRST_FRAME"))
        std::fprintf(stderr, "first frame presented after %.3f s of CPU\n",
                     static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

void SdlBackend::Render(Scene&) {
    if (!mRenderer) return;
    mPictureChanged = false;
    if (mChangesOnly && mWindow && (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
        return;  // nobody sees it
    Graphics::BuildFrame(mList);
    if (mChangesOnly) {
        mPictureChanged = !mShown.Matches(mList);
        if (!mPictureChanged && !mMustPresent) return;
        mShown.Keep(mList);
        mMustPresent = false;
    }
    Execute(mList);
    Present();
}

void SdlBackend::WaitForEvents(double timeoutSeconds) {
    if (mMode == Mode::Surface) return Backend::WaitForEvents(timeoutSeconds);
    // The event stays queued for PollEvents.
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds >= INT32_MAX / 1000.0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(timeoutSeconds * 1000.0))));
}

void SdlBackend::Interrupt() {
    const uint32_t type = mWakeEvent;
    if (!type) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void SdlBackend::PresentChangesOnly(bool on) {
    mChangesOnly = on;
    mMustPresent = true;
    mPictureChanged = false;
    mShown.Forget();
}

void SdlBackend::CaptureFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (!mLastFrame || mLastFrame->w != w || mLastFrame->h != h) {
        if (mLastFrame) SDL_FreeSurface(mLastFrame);
        mLastFrame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!mLastFrame) return;
    }
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, mLastFrame->pixels,
                             mLastFrame->pitch) != 0)
        Log::Warning(std::string("sdl: cannot read the frame back: ") + SDL_GetError());
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    if (!mRenderer) return false;
    if (!mLastFrame) CaptureFrame();
    if (!mLastFrame) return false;
    if (IMG_SavePNG(mLastFrame, path.c_str()) != 0) {
        Log::Error("sdl: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::ReadPixel(int x, int y, uint8_t rgba[4]) {
    if (!mLastFrame) CaptureFrame();
    if (!mLastFrame || x < 0 || y < 0 || x >= mLastFrame->w || y >= mLastFrame->h) return false;
    const auto* row = static_cast<const uint8_t*>(mLastFrame->pixels) +
                      static_cast<size_t>(mLastFrame->h - 1 - y) * mLastFrame->pitch;
    std::memcpy(rgba, row + static_cast<size_t>(x) * 4, 4);
    return true;
}

void SdlBackend::ReleaseTextures() {
    if (mWhite) SDL_DestroyTexture(mWhite);
    mWhite = nullptr;
    for (auto& weak : mUploaded)
        if (auto gpu = weak.lock())
            if (auto* s = dynamic_cast<SdlGpu*>(gpu.get()); s && s->texture) {
                s->DropScaled();
                SDL_DestroyTexture(s->texture);
                s->texture = nullptr;
            }
    mUploaded.clear();
}

void SdlBackend::Shutdown() {
    if (mRenderer) Graphics::drawsInSoftware = false;
    if (mRenderer) Audio::Shutdown();
    ReleaseTextures();
    Screen::SetFullScreenHandler(nullptr);
    if (mLastFrame) SDL_FreeSurface(mLastFrame);
    mLastFrame = nullptr;
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = nullptr;
    if (mWindow) SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    // The video subsystem stays up for the process: quitting it unloads the GL driver,
    // whose own allocations then show up as leaks nobody can name.
    mVideoStarted = false;
}

}  // namespace engine
