#pragma once
// The SDL2 backend: a resizable portrait window with an SDL_Renderer (accelerated,
// falling back to software), mouse and touch as one pointer, the keyboard, and window
// notices. Without a window (surface mode) it draws into memory with the software
// renderer, which is what screenshots of headless runs use.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/ShownFrame.h"
#include "engine/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

struct SdlGpu;
struct QuadCorners;

class SdlBackend : public Backend {
public:
    enum class Mode { Window, Surface };
    explicit SdlBackend(Mode mode = Mode::Window) : mMode(mode) {}
    ~SdlBackend() override;

    bool Init(const EngineConfig& config) override;
    bool PollEvents() override;
    void Render(Scene& scene) override;
    void Shutdown() override;
    bool IsHeadless() const override { return false; }
    bool SaveScreenshot(const std::string& path) override;
    void WaitForEvents(double timeoutSeconds) override;
    void Interrupt() override;
    void PresentChangesOnly(bool on) override;
    bool PictureChanged() const override { return mPictureChanged; }

    // Plays a draw list built elsewhere (benchmarks time the two halves apart).
    void Execute(const DrawList& list);
    void Present();
    int64_t drawCalls() const { return mDrawCalls; }
    int64_t framesPresented() const { return mPresented; }
    const std::string& rendererName() const { return mRendererName; }
    // The colour of a pixel of the last frame (y-up); tests read it.
    bool ReadPixel(int x, int y, uint8_t rgba[4]);
    // In software, triangles are filled by our own filler (engine/sdl/SoftRaster.h); off, SDL
    // fills them, which tests and benchmarks compare against.
    void UseOwnFiller(bool on) { mOwnFiller = on; }

private:
    void UpdateScreenSize();
    void ReportGraphicsDevice();
    void CaptureFrame();
    void ReleaseTextures();
    SDL_Texture* Upload(Texture* texture);
    SDL_Texture* WhiteTexture();
    void PushQuad(const DrawVertex& p, const DrawVertex& q, const DrawVertex& r, const DrawVertex& s);
    SDL_Texture* ScaledCopy(SdlGpu& gpu, const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                            const std::optional<PixelRect>& clip);
    void DropStaleScaledCopies();
    void DrawSoftware(const DrawCommand& c, SDL_Texture* tex, const std::vector<DrawVertex>& verts,
                      const std::vector<uint32_t>& idx);
    bool FillPending(const DrawCommand& c, bool textured);
    bool ReadTarget(SDL_Texture* target, const SDL_Rect& rect, std::vector<uint32_t>& into, int* layout);
    void AppendTrimmed(SdlGpu* gpu, const Texture* texture, BlendMode blend, int tw, int th,
                       const DrawVertex* v, const QuadCorners& k);
    static bool VisibleTexels(SdlGpu& gpu, const Texture& texture, int x0, int y0, int x1, int y1,
                              int out[4]);

    Mode mMode;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;    // surface mode's target
    SDL_Surface* mLastFrame = nullptr;  // a copy of the last frame for screenshots
    bool mCaptureFrames = false;
    bool mVideoStarted = false;
    bool mSoftware = false;
    DrawList mList;
    std::string mRendererName;
    int64_t mDrawCalls = 0;
    int64_t mPresented = 0;
    std::vector<std::weak_ptr<GpuTexture>> mUploaded;
    std::vector<DrawVertex> mPending;  // triangles of the batch not drawn yet
    SDL_Texture* mWhite = nullptr;     // the texel untextured software triangles take
    int64_t mFrame = 0;                // lists played
    int mScreenW = 0, mScreenH = 0;
    int mTargetW = 0, mTargetH = 0;  // the target the list plays into now
    SDL_Texture* mTarget = nullptr;  // and its texture (null: the screen)
    bool mOwnFiller = true;
    std::vector<uint32_t> mTargetPixels;  // a render target's block, read back for the filler
    // Resting: a frame is shown only when it differs from the last one shown, or the window
    // was exposed or resized since.
    bool mChangesOnly = false;
    bool mMustPresent = true;
    bool mPictureChanged = false;
    ShownFrame mShown;
    std::atomic<uint32_t> mWakeEvent{0};  // an event type of our own that ends a wait
};

}  // namespace engine
