/*
 * Counts rating chances in a saved record and turns every so many of them into a prompt.
 * IsShowRate counts and decides, Rate takes the star answer, and SetIsRated stores the flag that
 * makes IsShowRate refuse later chances before counting them. Without an instance nothing is
 * counted or stored.
 */
#include "sdk/core/RateController.h"

#include "engine/Log.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

void RateController::Awake() {
    // Nothing stored (or a damaged text, kept aside by the store): a new record, written at the
    // first change.
    saveData = GameSaveData::Load<RateCtrlSaveDate>(kSaveKey).value_or(RateCtrlSaveDate{});
}

void RateController::Save() {
    if (RateController* self = Instance()) GameSaveData::Save(kSaveKey, self->saveData);
}

// Asking changes the record, so call this once per chance. The count is saved before the decision
// and also grows when the answer is no.
bool RateController::IsShowRate() {
    if (ruleForTest) return ruleForTest();
    RateController* self = Instance();
    if (!self) return false;
    const AdSdk* sdk = AdSdk::Peek();
    const bool adsWaitForRating = sdk && sdk->GetAdAfterRated();
    const bool ownAds = sdk && sdk->IsShowSelfAd();
    if ((!ownAds && !adsWaitForRating) || self->saveData.isRated) {
        KelvaraUtils::Log("RateController not allow to rate or already rated!");
        return false;
    }
    ++self->saveData.askedRateTime;
    Save();
    int ratePop = sdk ? sdk->GetRatePopTimes() : 0;
    if (ratePop <= 0 && adsWaitForRating) ratePop = 1;
    // With a ratePop of 3 the prompt comes at counts 3, 6 and 9. The test for a positive value
    // also keeps the modulo from dividing by zero.
    const bool show = ratePop > 0 && self->saveData.askedRateTime % ratePop == 0;
    KelvaraUtils::Log(std::string("RateController IsShowRate show = ") + (show ? "True" : "False") +
                      ", saveData.askedRateTime = " + std::to_string(self->saveData.askedRateTime) +
                      ", rate_pop: " + std::to_string(ratePop));
    return show;
}

// A 2 skips the store page but still ends the prompts.
void RateController::Rate(int star) {
    if (IsRatePass(star)) ShowRate();
    engine::Log::Info("RateController Rate star = " + std::to_string(star));
    SetIsRated(true);
}

void RateController::ShowRate() {
    AdSdk::ShowRate();
}

void RateController::SetIsRated(bool rated) {
    RateController* self = Instance();
    if (!self) return;
    self->saveData.isRated = rated;
    Save();
    KelvaraUtils::Log(std::string("rated ") + (rated ? "1" : "0"));
}

bool RateController::IsRated() {
    const RateController* self = Instance();
    return self && self->rated();
}

}  // namespace KelvaraSDK
