/*
 * Keeps the single media library in use, making the SDL one on first demand; installing another
 * destroys the old one, so references to it end.
 */
#include "engine/Media.h"

namespace engine {

namespace {
std::unique_ptr<MediaLibrary>& Slot() {
    static std::unique_ptr<MediaLibrary> library;
    return library;
}
}  // namespace

MediaLibrary& MediaLibrary::Current() {
    auto& library = Slot();
    if (!library) library = MakeSdlMediaLibrary();
    return *library;
}

void MediaLibrary::Install(std::unique_ptr<MediaLibrary> library) {
    Slot() = std::move(library);
}

}  // namespace engine
