/*
 * Wires the gift box's three buttons and closes the window once its opening animation has run.
 * PlayAnimAsync starts the animation and raises mIsPlayAnim; Update polls for the end, then hides
 * with the closing animation.
 */
#include "screens/meta/GiftBoxWnd.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/meta/ChestUi.h"

void GiftBoxWnd::OnInit() {
    btnOk = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnOk");
    btnCollect = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnCollect");
    btnAd = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnAd");
    if (btnOk) btnOk->onClick.AddListener([this] { OnBtnOkClick(); });
    if (btnCollect) btnCollect->onClick.AddListener([this] { OnBtnCollectClick(); });
    if (btnAd) btnAd->onClick.AddListener([this] { OnBtnAdClick(); });
    SetBackButton(btnCollect);
}

engine::Task<void> GiftBoxWnd::PlayAnimAsync() {
    AnimatorPlay(mOpenStr);
    // Update takes a raised flag with nothing playing as finished, so the flag waits a frame after
    // the play request.
    co_await engine::NextFrame();
    mIsPlayAnim = true;
}

void GiftBoxWnd::Update() {
    WndBase::Update();
    if (!mIsPlayAnim || AnimatorPlaying(mOpenStr)) return;
    mIsPlayAnim = false;
    SetCloseAnim(mCloseStr);
    Hide();
}
