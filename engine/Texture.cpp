/*
 * Keeps pixels top row first while callers address them from the bottom up, and tracks what
 * changed for the drawing backend. SetPixel and Fill touch only the bytes; Apply or ApplyRect then
 * takes a new version number, which is what shows that the pixels moved on. The opacity answer is
 * cached against that same version. Render targets hold no bytes, so reading their pixels gives
 * clear and writing does nothing.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/Media.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

uint64_t Texture::NextVersion() {
    // One atomic counter serves all textures, so numbers never collide across them. It starts at
    // 1, leaving 0 to mean "not computed yet" in mOpaqueVersion.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(int width, int height, TextureFormat format, bool renderTarget)
    : mWidth(std::max(1, width)), mHeight(std::max(1, height)), mFormat(format), mRenderTarget(renderTarget) {
    if (!renderTarget) mPixels.assign(static_cast<size_t>(mWidth) * mHeight * bytesPerPixel(), 0);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format, false);
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, bool opaque) {
    auto t = std::make_shared<Texture>(width, height, TextureFormat::RGBA32, true);
    t->mOpaqueTarget = opaque;
    return t;
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const uint8_t* rgba) {
    auto t = Create(width, height);
    std::memcpy(t->data(), rgba, static_cast<size_t>(t->width()) * t->height() * 4);
    return t;
}

// Copying row by row drops the padding: with width 3 and pitch 16, each row takes 12 bytes and
// skips 4.
std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const uint8_t* rows, size_t pitch) {
    auto t = Create(width, height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(t->data() + static_cast<size_t>(row) * rowBytes, rows + static_cast<size_t>(row) * pitch,
                    rowBytes);
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    auto t = MediaLibrary::Current().LoadImage(path);
    if (t) t->setName(path);
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    if (mPixels.empty() || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color::Clear();
    // Flips y to the stored row. In a 4x3 RGBA texture, (1, 0) lies in row 2, so pixel 9, byte 36.
    const size_t i = (static_cast<size_t>(mHeight - 1 - y) * mWidth + x) * bytesPerPixel();
    if (mFormat == TextureFormat::Alpha8) return {1, 1, 1, mPixels[i] / 255.0f};
    return {mPixels[i] / 255.0f, mPixels[i + 1] / 255.0f, mPixels[i + 2] / 255.0f, mPixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (mPixels.empty() || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    const size_t i = (static_cast<size_t>(mHeight - 1 - y) * mWidth + x) * bytesPerPixel();
    if (mFormat == TextureFormat::Alpha8) {
        mPixels[i] = ToByte(c.a);
        return;
    }
    mPixels[i] = ToByte(c.r);
    mPixels[i + 1] = ToByte(c.g);
    mPixels[i + 2] = ToByte(c.b);
    mPixels[i + 3] = ToByte(c.a);
}

void Texture::SetPixels(int x, int y, int width, int height, const Color* colors) {
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) SetPixel(x + i, y + j, colors[static_cast<size_t>(j) * width + i]);
}

void Texture::Fill(Color c) {
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) SetPixel(x, y, c);
}

void Texture::ApplyRect(int x, int y, int width, int height) {
    // The origin is clamped first so that mWidth - x, the upper bound for the width, cannot be
    // negative.
    x = std::clamp(x, 0, mWidth);
    y = std::clamp(y, 0, mHeight);
    width = std::clamp(width, 0, mWidth - x);
    height = std::clamp(height, 0, mHeight - y);
    if (width == 0 || height == 0) return;
    // With height 10, a block at y 2 of height 3 starts at row 5.
    const int top = mHeight - (y + height);  // rows from the top, as the pixels lie
    // Width 0 means no block is pending. The base is the version just before the first block;
    // later blocks keep it, since the rectangle covers everything marked since then.
    if (mDirty.width == 0) {
        mDirtyBase = mVersion;
        mDirty = {x, top, width, height};
    } else {
        // Grows to the box around both blocks: columns 0-2 and 8-10 give one block of width 10,
        // gap included.
        const int x0 = std::min(mDirty.x, x), y0 = std::min(mDirty.y, top);
        const int x1 = std::max(mDirty.x + mDirty.width, x + width);
        const int y1 = std::max(mDirty.y + mDirty.height, top + height);
        mDirty = {x0, y0, x1 - x0, y1 - y0};
    }
    mVersion = NextVersion();
}

bool Texture::isOpaque() const {
    if (mRenderTarget) return mOpaqueTarget;
    if (mPixels.empty()) return false;
    // Scans once per version and stops at the first alpha below 255. Pixels written without Apply
    // or ApplyRect don't refresh the answer.
    if (mOpaqueVersion != mVersion) {
        const size_t step = static_cast<size_t>(bytesPerPixel());
        const size_t first = mFormat == TextureFormat::Alpha8 ? 0 : 3;
        mOpaque = true;
        for (size_t i = first; i < mPixels.size() && mOpaque; i += step) mOpaque = mPixels[i] == 255;
        mOpaqueVersion = mVersion;
    }
    return mOpaque;
}

}  // namespace engine
