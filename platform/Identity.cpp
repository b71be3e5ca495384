/*
 * Keeps the one platform the game runs as, seeded from the build setting and replaceable at run
 * time.
 */
#include "platform/Identity.h"

#ifndef TIDEMOOR_PLATFORM
#define TIDEMOOR_PLATFORM "android"
#endif

namespace platform {

namespace {
Platform& CurrentSlot() {
    // Seeded on the first call, whether that reads or sets.
    static Platform current = Identity::BuildDefault();
    return current;
}
}  // namespace

Platform Identity::BuildDefault() {
    // The match is exact and case-sensitive: "ios" is found, while "iOS" is not and falls back to
    // Android.
    return Parse(TIDEMOOR_PLATFORM).value_or(Platform::Android);
}

Platform Identity::Current() {
    return CurrentSlot();
}

void Identity::Set(Platform platform) {
    CurrentSlot() = platform;
}

std::string_view Identity::Name(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "android";
        case Platform::IOS:
            return "ios";
        case Platform::Desktop:
            return "desktop";
    }
    return "desktop";
}

std::optional<Platform> Identity::Parse(std::string_view name) {
    for (Platform p : {Platform::Android, Platform::IOS, Platform::Desktop})
        if (Name(p) == name) return p;
    return std::nullopt;
}

}  // namespace platform
