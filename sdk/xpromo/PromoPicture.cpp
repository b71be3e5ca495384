/*
 * Turns a cached picture file into a texture, judging its header before anything is decoded. Step
 * waits a frame and calls Load, which reads the bytes up to a limit, has HeaderSize find the
 * claimed size and only then lets the engine open the path. A refusal gives null and a reason;
 * Step logs it and still calls finish.
 */
#include "sdk/xpromo/PromoPicture.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

namespace {
// Indexes unchecked, so the caller tests the length first. The casts keep bytes from 0x80 up
// positive; 0x01 0x02 gives 258.
int Be16(const std::string& b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
// 64 bits keep a claimed size above INT32_MAX positive, so HeaderSize can refuse it.
int64_t Be32(const std::string& b, size_t at) {
    return (static_cast<int64_t>(Be16(b, at)) << 16) | Be16(b, at + 2);
}
}  // namespace

std::string PromoPicture::Address(const std::string& texture) {
    return texture.find("file:///") == std::string::npos ? "file:///" + texture : texture;
}

std::optional<std::pair<int, int>> PromoPicture::HeaderSize(const std::string& bytes) {
    if (!AssetDownloader::IsPicture(bytes)) return std::nullopt;
    if (bytes[0] != '\xff') {
        // PNG: the IHDR chunk comes first, width and height big-endian.
        if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
        // Signature (8), chunk length (4) and type (4) put the width at 16 and the height at 20,
        // hence the 24 bytes required.
        const int64_t w = Be32(bytes, 16), h = Be32(bytes, 20);
        if (w > INT32_MAX || h > INT32_MAX) return std::nullopt;
        return std::make_pair(static_cast<int>(w), static_cast<int>(h));
    }
    // JPEG: walk the segments to the first start-of-frame marker.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
        const int marker = static_cast<unsigned char>(bytes[at + 1]);
        // Extra 0xff bytes may pad a marker, so move on by one and look again.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const int length = Be16(bytes, at + 2);
        // The three codes left out lie inside the range but start no frame.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Height sits at +5 and width at +7, so nine bytes are needed.
            if (at + 9 > bytes.size()) return std::nullopt;
            return std::make_pair(Be16(bytes, at + 7), Be16(bytes, at + 5));
        }
        if (length < 2) return std::nullopt;
        // length counts its own two bytes but not the marker's: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + static_cast<size_t>(length);
    }
    return std::nullopt;
}

std::shared_ptr<engine::Texture> PromoPicture::Load(const std::string& address, std::string& error) {
    const size_t scheme = address.find("file://");
    const std::string path = scheme == std::string::npos ? address : address.substr(scheme + 7);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    const size_t limit = AssetDownloader::limits().maxFileBytes;
    // One byte over the limit is asked for, so an oversized file shows itself without being read
    // whole.
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > limit) {
        error = path + " is larger than " + std::to_string(limit) + " bytes";
        return nullptr;
    }
    const auto size = HeaderSize(bytes);
    if (!size) {
        error = path + " is not a PNG or JPEG picture";
        return nullptr;
    }
    if (size->first < 1 || size->second < 1 || size->first > kMaxSide || size->second > kMaxSide) {
        error = path + " claims " + std::to_string(size->first) + "x" + std::to_string(size->second) +
                " pixels, more than " + std::to_string(kMaxSide) + " a side";
        return nullptr;
    }
    auto texture = engine::Texture::LoadFile(path);
    if (!texture) error = path + " does not decode";
    return texture;
}

engine::Task<> PromoPicture::Step(std::string texture, engine::RawImage* image, bool sdkLog,
                                  std::function<void()> finish) {
    // The image may be destroyed during the frame waited, so it is held by handle and tested
    // before use.
    engine::Handle<engine::RawImage> target(image);
    const std::string address = Address(texture);
    co_await engine::NextFrame();
    std::string error;
    auto loaded = Load(address, error);
    const std::string line = "SelfAd picture " + address + " error: " + error;
    if (sdkLog)
        KelvaraUtils::Log(line);
    else
        engine::Log::Info(line);
    if (loaded && target) target->setTexture(std::move(loaded));
    if (finish) finish();
}

}  // namespace KelvaraSDK
