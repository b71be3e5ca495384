#pragma once
// The video-offer schedule: tiers by day of play, one list per kind of offer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One tier: from day of play `day`, offer once `frq` chances have passed, at most `limit` a day.
class TwAdData {
public:
    int day = 0;
    int frq = 0;
    int limit = 0;
};

class TwAdDataRoot {
public:
    std::vector<TwAdData> FreeCoin;
    std::vector<TwAdData> StarBoxDouble;
    std::vector<TwAdData> LevelDouble;

    // Reads the JSON form; nothing (and why in error) when the text is not a schedule.
    static std::optional<TwAdDataRoot> FromJson(std::string_view text, std::string* error = nullptr);
};

// Remote-configuration key names.
struct RemoteConfigDefine {
    static constexpr const char* RemoteConfigTestType = "TestType";
    static constexpr const char* RemoteConfigGreeting = "tw_greeting";
    static constexpr const char* ABTestLevelOrder = "tw_level_order_index";
    static constexpr const char* ABTestMusicSwitch = "tw_music";
    static constexpr const char* RemoteConfigAdMethods = "tw_video_method";
};
