#pragma once
// A promo picture from the download cache, as the promo dialogs show it. The file is decoded
// only when it is a PNG or JPEG of a bounded size: a file that grew, was swapped for another
// kind (an SVG would run the vector loader) or claims a huge canvas is refused with its reason.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Task.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace KelvaraSDK {

class PromoPicture {
public:
    // Widest and tallest picture decoded.
    static constexpr int kMaxSide = 4096;

    // The address loaded for a promo's texture: "file:///" in front unless it holds one.
    static std::string Address(const std::string& texture);
    // The picture at a loader address ("file://" + absolute path); null with error set when
    // it cannot be shown.
    static std::shared_ptr<engine::Texture> Load(const std::string& address, std::string& error);
    // Width and height a PNG or JPEG header claims; none for any other bytes.
    static std::optional<std::pair<int, int>> HeaderSize(const std::string& bytes);

    // The picture step of both promo dialogs: loads the texture a frame later, puts it on
    // image when it loaded (logging the loader's error text either way), then calls finish.
    static engine::Task<> Step(std::string texture, engine::RawImage* image, bool sdkLog,
                               std::function<void()> finish);
};

}  // namespace KelvaraSDK
