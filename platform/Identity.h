#pragma once
// Which platform the game runs as. Some of the SDK's work happens only on a phone (the ad
// settings, the back key, reloading after a close); the desktop game runs as the Android
// stand-in by default, so a player on a desktop sees the phone's ads against the local
// stand-ins. The build setting TIDEMOOR_PLATFORM picks the default; tests set each in turn.
#include <optional>
#include <string_view>

namespace platform {

enum class Platform { Android, IOS, Desktop };

class Identity {
public:
    static Platform Current();
    static void Set(Platform platform);
    static bool IsAndroid() { return Current() == Platform::Android; }
    static bool IsIOS() { return Current() == Platform::IOS; }
    static bool IsPhone() { return Current() != Platform::Desktop; }

    // "android", "ios", "desktop".
    static std::string_view Name(Platform platform);
    static std::optional<Platform> Parse(std::string_view name);
    // The platform the build was set up as.
    static Platform BuildDefault();
};

// Sets the identity for a scope and puts the previous one back (tests).
class ScopedIdentity {
public:
    explicit ScopedIdentity(Platform platform) : mPrevious(Identity::Current()) { Identity::Set(platform); }
    ~ScopedIdentity() { Identity::Set(mPrevious); }
    ScopedIdentity(const ScopedIdentity&) = delete;
    ScopedIdentity& operator=(const ScopedIdentity&) = delete;

private:
    Platform mPrevious;
};

}  // namespace platform
