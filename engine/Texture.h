#pragma once
// Images in memory. A texture keeps its pixels on the CPU (RGBA, 8 bits a channel) so
// code can write them and the headless backend can read sizes; the drawing backend
// uploads a copy when it first draws it and again after Apply(). A render target has
// no CPU pixels: only the backend draws into it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };
enum class FilterMode { Point, Bilinear };

// What a backend keeps for one texture (its GPU copy); the backend defines it.
struct GpuTexture {
    virtual ~GpuTexture() = default;
    uint64_t version = 0;  // the texture version it was made from
};

class Texture {
public:
    // A blank texture (transparent black) for pixels written by code.
    static std::shared_ptr<Texture> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32);
    // A render target: drawn into by the backend, read by effects. An opaque one keeps no
    // alpha (what is drawn there shows as over black) and draws without blending.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, bool opaque = false);
    // Reads a PNG, JPEG or SVG file (absolute path); null when unreadable.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // Takes RGBA bytes (top row first).
    static std::shared_ptr<Texture> FromRgba(int width, int height, const uint8_t* rgba);
    // The same from rows pitch bytes apart, as image libraries lay them out.
    static std::shared_ptr<Texture> FromRgba(int width, int height, const uint8_t* rows, size_t pitch);

    Texture(int width, int height, TextureFormat format, bool renderTarget);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    TextureFormat format() const { return mFormat; }
    bool isRenderTarget() const { return mRenderTarget; }
    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    FilterMode filterMode() const { return mFilter; }
    void setFilterMode(FilterMode f) {
        mFilter = f;
        mVersion = NextVersion();
    }

    // Pixels use y-up coordinates: (0, 0) is the lower-left pixel. Alpha8 textures keep
    // only the alpha channel and read back as white with that alpha.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Writes a block of width*height colours, rows from the bottom up.
    void SetPixels(int x, int y, int width, int height, const Color* colors);
    void Fill(Color c);
    // Marks the pixel writes done; the next draw uploads them.
    void Apply() {
        mVersion = NextVersion();
        mDirty = {};
    }
    // Marks only the writes inside this block (y-up) done: the next draw uploads the blocks
    // marked since the backend last uploaded, not the whole texture.
    void ApplyRect(int x, int y, int width, int height);
    // The block, in rows from the top (x, y at its top-left), that changed since dirtyBase(),
    // the version the backend holds; width 0 when the whole texture must go.
    struct DirtyRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    const DirtyRect& dirtyRect() const { return mDirty; }
    uint64_t dirtyBase() const { return mDirtyBase; }
    // The backend has the pixels as they are now.
    void MarkUploaded() { mDirty = {}; }

    // RGBA bytes, top row first (4 bytes a pixel; for Alpha8 one byte a pixel).
    const uint8_t* data() const { return mPixels.data(); }
    uint8_t* data() { return mPixels.data(); }
    int bytesPerPixel() const { return mFormat == TextureFormat::Alpha8 ? 1 : 4; }
    // Never the same for two textures or two states of one, so a texture and its version
    // tell whether a frame would draw the same pixels.
    uint64_t version() const { return mVersion; }
    // True when every pixel has full alpha, so drawing it needs no blending. Render targets
    // answer whether they were made opaque: what the backend drew there is not known here.
    bool isOpaque() const;

    // The backend's copy; reset when the backend closes.
    std::shared_ptr<GpuTexture> gpu;

private:
    static uint64_t NextVersion();
    int mWidth, mHeight;
    TextureFormat mFormat;
    bool mRenderTarget;
    bool mOpaqueTarget = false;
    FilterMode mFilter = FilterMode::Bilinear;
    uint64_t mVersion = NextVersion();
    mutable uint64_t mOpaqueVersion = 0;  // the version mOpaque was found for
    mutable bool mOpaque = false;
    std::string mName;
    std::vector<uint8_t> mPixels;
    DirtyRect mDirty;
    uint64_t mDirtyBase = 0;
};

}  // namespace engine
