#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DrawingTypes.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

namespace engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(sizeof(uint32_t) == sizeof(int), "indices are passed to SDL as int");

namespace {

struct SdlGpu : GpuTexture {
    const void* owner = nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlGpu() override {
        if (texture) SDL_DestroyTexture(texture);
    }
};

Key MapKey(SDL_Keycode sym) {
    if (sym > 0 && sym < 128) return static_cast<Key>(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

}  // namespace

SdlBackend::~SdlBackend() { Shutdown(); }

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
        // The default phone-like size shrinks to fit a small display, keeping its shape.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
            width = std::max(1, width * usable.h * 9 / 10 / height);
            height = usable.h * 9 / 10;
        }
        mWindow = SDL_CreateWindow("Tidemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!mWindow) {
            Log::Error(std::string("sdl: cannot open a window: ") + SDL_GetError());
            return false;
        }
        // Without a display (the offscreen driver) a GPU renderer buys nothing: draw in software.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
        if (!offscreen) mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
    if (vendor.find("NVIDIA") != std::string::npos) id = 0x10DE;
    else if (vendor.find("AMD") != std::string::npos || vendor.find("ATI") != std::string::npos) id = 0x1002;
    else if (vendor.find("Intel") != std::string::npos) id = 0x8086;
    Log::Info("sdl: graphics by " + vendor);
    if (id) Application::SetGraphicsDevice(id, Application::Device().graphicsMemoryMB);
}

void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    if (mRenderer && SDL_GetRendererOutputSize(mRenderer, &w, &h) == 0 && w > 0 && h > 0) Screen::SetSize(w, h);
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
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::RaisePause(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED && Application::isPaused()) Application::RaisePause(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND: Application::RaisePause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: Application::RaisePause(false); break;
            case SDL_APP_LOWMEMORY: Application::RaiseLowMemory(); break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) Screen::SetFullScreen(!Screen::fullScreen());
                Input::QueueKey(MapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP: Input::QueueKey(MapKey(e.key.keysym.sym), false); break;
            case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
                Input::QueuePointer({PointerPhase::Down, toScreen(e.button.x, e.button.y), {}, button(e.button.button)});
                break;
            case SDL_MOUSEBUTTONUP:
                Input::QueuePointer({PointerPhase::Up, toScreen(e.button.x, e.button.y), {}, button(e.button.button)});
                break;
            case SDL_MOUSEMOTION: Input::QueuePointer({PointerPhase::Move, toScreen(e.motion.x, e.motion.y)}); break;
            case SDL_MOUSEWHEEL:
                Input::QueuePointer({PointerPhase::Scroll, Input::mousePosition(),
                                     {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}});
                break;
            default: break;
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
        made->texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, access, texture->width(), texture->height());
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
        SDL_SetTextureScaleMode(gpu->texture, texture->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                        : SDL_ScaleModeLinear);
        if (!texture->isRenderTarget()) {
            if (texture->format() == TextureFormat::Alpha8) {
                std::vector<uint8_t> rgba(static_cast<size_t>(texture->width()) * texture->height() * 4, 255);
                for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) rgba[i * 4 + 3] = texture->data()[i];
                SDL_UpdateTexture(gpu->texture, nullptr, rgba.data(), texture->width() * 4);
            } else {
                SDL_UpdateTexture(gpu->texture, nullptr, texture->data(), texture->width() * 4);
            }
        }
        gpu->version = texture->version();
    }
    return gpu->texture;
}

namespace {

// A quad whose corners line up with the pixel axes, with one colour and texture
// coordinates that line up too: it can be a plain scaled copy.
bool AxisAlignedQuad(const DrawVertex* v, const uint32_t* i, uint32_t base) {
    static const uint32_t kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        if (i[k] != base + kOrder[k]) return false;
    const DrawVertex &a = v[base], &b = v[base + 1], &c = v[base + 2], &d = v[base + 3];
    auto sameColour = [&](const DrawVertex& x) { return x.r == a.r && x.g == a.g && x.b == a.b && x.a == a.a; };
    return a.x == b.x && c.x == d.x && a.y == d.y && b.y == c.y && a.u == b.u && c.u == d.u && a.v == d.v &&
           b.v == c.v && sameColour(b) && sameColour(c) && sameColour(d);
}

}  // namespace

// The software renderer fills triangles pixel by pixel but copies rectangles much
// faster, so axis-aligned quads (sprites, texts, card slices) go as copies.
void SdlBackend::DrawSoftware(const DrawCommand& c, SDL_Texture* tex, const std::vector<DrawVertex>& verts,
                              const std::vector<uint32_t>& idx) {
    const DrawVertex* v = verts.data() + c.firstVertex;
    const uint32_t* in = idx.data() + c.firstIndex;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    uint32_t runStart = 0;  // first index of triangles not drawn yet
    auto flush = [&](uint32_t end) {
        if (end <= runStart) return;
        SDL_RenderGeometry(mRenderer, tex, reinterpret_cast<const SDL_Vertex*>(v), static_cast<int>(c.vertexCount),
                           reinterpret_cast<const int*>(in + runStart), static_cast<int>(end - runStart));
    };
    for (uint32_t k = 0; k + 6 <= c.indexCount; k += 6) {
        const uint32_t base = in[k];
        if (base + 3 >= c.vertexCount || !AxisAlignedQuad(v, in + k, base)) continue;
        flush(k);
        runStart = k + 6;
        const DrawVertex &a = v[base], &cc = v[base + 2];
        float u0 = a.u, u1 = cc.u, v0 = cc.v, v1 = a.v;  // a is the lower-left corner
        float x0 = a.x, x1 = cc.x, y0 = cc.y, y1 = a.y;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0) { std::swap(x0, x1); std::swap(u0, u1); }
        if (y1 < y0) { std::swap(y0, y1); std::swap(v0, v1); }
        if (u1 < u0) { std::swap(u0, u1); flip |= SDL_FLIP_HORIZONTAL; }
        if (v1 < v0) { std::swap(v0, v1); flip |= SDL_FLIP_VERTICAL; }
        const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                           std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                           std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetTextureColorMod(tex, a.r, a.g, a.b);
        SDL_SetTextureAlphaMod(tex, a.a);
        SDL_RenderCopyExF(mRenderer, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    flush(c.indexCount);
}

void SdlBackend::Execute(const DrawList& list) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    mDrawCalls = 0;
    SDL_SetRenderTarget(mRenderer, nullptr);
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::SetTarget:
                SDL_RenderSetClipRect(mRenderer, nullptr);
                SDL_SetRenderTarget(mRenderer, c.target ? Upload(c.target) : nullptr);
                break;
            case DrawCommand::Kind::Clear: {
                auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
                SDL_RenderSetClipRect(mRenderer, nullptr);
                SDL_SetRenderDrawColor(mRenderer, b(c.clearColor.r), b(c.clearColor.g), b(c.clearColor.b), b(c.clearColor.a));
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
                if (tex) SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
                else SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(c.blend));
                if (mSoftware && tex) DrawSoftware(c, tex, verts, idx);
                else
                    SDL_RenderGeometry(mRenderer, tex, reinterpret_cast<const SDL_Vertex*>(verts.data() + c.firstVertex),
                                       static_cast<int>(c.vertexCount),
                                       reinterpret_cast<const int*>(idx.data() + c.firstIndex), static_cast<int>(c.indexCount));
                ++mDrawCalls;
                break;
            }
        }
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

void SdlBackend::Present() {
    if (mCaptureFrames) CaptureFrame();
    SDL_RenderPresent(mRenderer);
}

void SdlBackend::Render(Scene&) {
    if (!mRenderer) return;
    Graphics::BuildFrame(mList);
    Execute(mList);
    Present();
}

void SdlBackend::CaptureFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (!mLastFrame || mLastFrame->w != w || mLastFrame->h != h) {
        if (mLastFrame) SDL_FreeSurface(mLastFrame);
        mLastFrame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!mLastFrame) return;
    }
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, mLastFrame->pixels, mLastFrame->pitch) != 0)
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
    const auto* row = static_cast<const uint8_t*>(mLastFrame->pixels) + static_cast<size_t>(mLastFrame->h - 1 - y) * mLastFrame->pitch;
    std::memcpy(rgba, row + static_cast<size_t>(x) * 4, 4);
    return true;
}

void SdlBackend::ReleaseTextures() {
    for (auto& weak : mUploaded)
        if (auto gpu = weak.lock())
            if (auto* s = dynamic_cast<SdlGpu*>(gpu.get()); s && s->texture) {
                SDL_DestroyTexture(s->texture);
                s->texture = nullptr;
            }
    mUploaded.clear();
}

void SdlBackend::Shutdown() {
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
