/*
 * Asks the player for a star rating, and treats a tap on a star and the close button as the same
 * single answer. OnInit binds the parts once, OnShow resets the question, and both buttons end in
 * OnBtnCloseClick.
 */
#include "screens/game/CommentWnd.h"

#include "engine/GameObject.h"
#include "framework/Helper.h"
#include "platform/UrlOpener.h"
#include "screens/game/WndChildren.h"
#include "sdk/core/RateController.h"
#include "services/TAEvent.h"

void CommentWnd::OnInit() {
    // Index i stands for star i + 1, so index 0 is Star1.
    for (int i = 0; i < kStars; ++i) {
        const std::string star = "Content/Box/Stars/Star" + std::to_string(i + 1);
        buttons.push_back(GameScreens::BindButton(gameObject(), star, [this, i] { OnBtnStarClick(i); }));
        starGo.push_back(GameScreens::FindPart(gameObject(), star + "/On"));
    }
    SetBackButton(
        GameScreens::BindButton(gameObject(), "Content/Box/btnClose", [this] { OnBtnCloseClick(); }));
}

void CommentWnd::OnShow() {
    // A new showing is a new question: the last answer's stars are not offered again.
    mSelectStarNum = 0;
    mAnswered = false;
    ShowStars(0);
    GameScreens::PlayOpenClip(*this);
}

void CommentWnd::ShowStars(int count) {
    for (int i = 0; i < static_cast<int>(starGo.size()); ++i)
        if (starGo[i]) starGo[i]->SetActive(i < count);
}

void CommentWnd::OnBtnStarClick(int index) {
    if (mAnswered) return;
    ShowStars(index + 1);
    mSelectStarNum = index + 1;
    OnBtnCloseClick();
}

void CommentWnd::OnBtnCloseClick() {
    if (mAnswered) return;
    // Set before anything else, so further taps while the window is hiding send no second event.
    mAnswered = true;
    // Four or five stars lead to the store page. Closing without a star sends 0, and the game
    // still counts as rated.
    if (mSelectStarNum > 3) platform::OpenURL(std::string("market://details?id=") + platform::kPackageId);
    Helper::ShowTipsPopup("tips.hint.rate", true);
    KelvaraSDK::RateController::SetIsRated(true);
    KelvaraGame::TAEvent::SendRateEvent(mSelectStarNum);
    Hide();
}
