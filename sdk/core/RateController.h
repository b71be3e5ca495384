#pragma once
// When the player is asked to rate the game, and whether that has happened. Every won deal is
// a rating chance; the settings' "rate_pop" says every how many chances to ask. Rated is for
// good. The record is kept under "RateCtrlSaveDate" in the SDK's save store.
//
// Chances count only while the studio's own promos are live, except when the settings hold ads
// back until the player rated: then a prompt that waited for promos (or a "rate_pop" of 0)
// would keep the ads away for good, so every chance counts and a missing "rate_pop" asks at
// each one.
#include <functional>
#include <nlohmann/json.hpp>

#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class RateController : public Singleton<RateController> {
public:
    struct RateCtrlSaveDate {
        int askedRateTime = 0;
        bool isRated = false;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RateCtrlSaveDate, askedRateTime, isRated)
    };
    static constexpr const char* kSaveKey = "RateCtrlSaveDate";

    // Counts one rating chance and answers whether to ask now.
    static bool IsShowRate();
    static bool IsRatePass(int star) { return star > 3; }
    // A star answer: 4 or 5 open the store page; any answer marks the game rated.
    static void Rate(int star);
    // The game's store page.
    static void ShowRate();
    static void SetIsRated(bool rated);
    static bool IsRated();
    static void Save();

    bool rated() const { return saveData.isRated; }
    RateCtrlSaveDate saveData;

    // The result window's cases replace the rule to count the chances.
    static inline std::function<bool()> ruleForTest;

protected:
    void Awake() override;
};

}  // namespace KelvaraSDK
