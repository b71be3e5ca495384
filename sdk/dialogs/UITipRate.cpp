/*
 * Binds five star toggles to the ratings 1 to 5 and turns a lit star into a delayed rating
 * followed by a close. BeforeShow binds them until one attempt has succeeded; a star then runs
 * through StarIf to StarMark, and BeforeClose records the game as rated.
 */
#include "sdk/dialogs/UITipRate.h"

#include "engine/GameObject.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/RateController.h"

namespace KelvaraSDK {

void UITipRate::Awake() {
    takesBackKey = true;
    if (uiCloseBtn) {
        uiCloseBtn->onClick.AddListener([this] { OnCloseClick(); });
        SetBackButton(uiCloseBtn.get());
    }
}

void UITipRate::Init() {
    // The template's stars, found once (the dialog wakes only when first shown, after this).
    if (mStars.empty())
        for (const std::string& path : starPaths) {
            engine::GameObject* go = gameObject()->FindChild(path);
            mStars.emplace_back(go ? go->GetComponent<engine::Toggle>() : nullptr);
        }
    if (mStars.size() != 5) return;
    // All five are checked before the first listener is added, so a failed Init never leaves some
    // stars bound and others not. init stays false and the next showing tries again.
    for (const auto& star : mStars)
        if (!star) return;
    void (UITipRate::*const marks[5])(bool) = {&UITipRate::StarOne, &UITipRate::StarTow,
                                               &UITipRate::StarThree, &UITipRate::StarFour,
                                               &UITipRate::StarFive};
    for (size_t i = 0; i < 5; ++i)
        mStars[i]->onValueChanged.AddListener([this, mark = marks[i]](bool on) { (this->*mark)(on); });
    init = true;
}

void UITipRate::Star() {
    init = false;
    Init();
}

void UITipRate::BeforeShow() {
    if (!init) Init();
    // A star left lit by the last showing is put out, so that picking it again is a change of
    // value.
    for (const auto& star : mStars)
        if (star) star->SetIsOnWithoutNotify(false);
}

void UITipRate::StarMark(int num) {
    engine::TimedTasks::Delay(
        kStarWaitSeconds,
        [this, num] {
            RateController::Rate(num);
            Close();
        },
        "KelvaraSDK.UITipRate", this);
}

void UITipRate::BeforeClose() {
    RateController::SetIsRated(true);
}

}  // namespace KelvaraSDK
