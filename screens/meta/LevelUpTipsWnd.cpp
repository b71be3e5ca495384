/*
 * Shows a newly unlocked fish behind a lock and, once acknowledged, flies it to the top bar.
 * OnShow undoes what the last flight left behind, builds the fish picture from the id it is given
 * and lets the button be pressed. The press runs a chain: unlockAnimAsync removes the lock,
 * FishGoMove hops and flies the fish, and Landing hides the window, lights the fish bubble and may
 * start the guide. mUnlocking stays set from the press until the next OnShow, so the chain starts
 * once per showing.
 */
#include "screens/meta/LevelUpTipsWnd.h"

#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/Fades.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/ChestUi.h"
#include "services/TAEvent.h"

void LevelUpTipsWnd::OnInit() {
    canvasGroup = GameScreens::FindPart<engine::CanvasGroup>(gameObject(), "Panel");
    middleTrans = GameScreens::FindPart(gameObject(), "fishGo/middleTrans");
    fishGo = GameScreens::FindPart(gameObject(), "fishGo");
    effectGo = GameScreens::FindPart(gameObject(), "fishGo/effectGo");
    unlockAnim = GameScreens::FindPart(gameObject(), "fishGo/Lock");
    btnAck = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnAck");
    if (btnAck) {
        btnAck->onClick.AddListener([this] { OnBtnCloseClick(); });
        SetBackButton(btnAck);
        // Stays inert until OnShow has put a fish in place.
        btnAck->setInteractable(false);
    }
    // Kept because the flight ends with fishGo at the tab; OnShow puts it back here.
    if (fishGo) mFishGoInitPos = fishGo->transform()->localPosition();
}

void LevelUpTipsWnd::OnShow(const std::vector<std::any>& wndParams) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
    // parameter must hold exactly an int: a long, like an empty list, leaves mID at 0.
    const int* id = wndParams.empty() ? nullptr : std::any_cast<int>(&wndParams[0]);
    mID = id ? *id : 0;
    mUnlocking = false;
    // Old tweens are stopped before the values are reset; one still running would overwrite the
    // scale, alpha or position set below.
    if (fishGo) engine::Tweens::Kill(fishGo->transform());
    if (canvasGroup) {
        engine::Tweens::Kill(canvasGroup);
        engine::Tweens::Kill(canvasGroup->gameObject()->transform());
        canvasGroup->alpha = 1;
        canvasGroup->gameObject()->transform()->setLocalScale({1, 1, 1});
    }
    if (fishGo) {
        fishGo->transform()->setLocalScale({1, 1, 1});
        fishGo->transform()->setLocalPosition(mFishGoInitPos);
    }
    auto* data = DataManager::Instance();
    const FishInfo* fish = data ? data->GetFishInfo(mID) : nullptr;
    if (auto* name = GameScreens::FindPart<engine::Text>(gameObject(), "Panel/txtName"))
        name->setText(fish ? engine::Localization::Get(fish->name) : "");
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("fish_unlock_popup");
    Create3DFish(mID);
    if (btnAck) btnAck->setInteractable(true);
}

// The fish's picture stands in for its model: any fish with a table row has one.
void LevelUpTipsWnd::Create3DFish(int id) {
    // OnShow can run again with the last picture still there, for instance after a close that
    // never reached Landing.
    if (mFish) {
        engine::GameObject::DestroyImmediate(mFish);
        mFish = nullptr;
    }
    auto* data = DataManager::Instance();
    const FishInfo* fish = data ? data->GetFishInfo(id) : nullptr;
    if (fish && middleTrans) {
        mFish = engine::GameObject::Create("fish" + std::to_string(id), middleTrans);
        auto* rect = mFish->AddComponent<engine::RectTransform>();
        rect->setSizeDelta({300, 220});
        auto* img = mFish->AddComponent<engine::Image>();
        img->setSprite(engine::Sprites::Load("Fish/Sprites/" + fish->view));
        img->preserveAspect = true;
        img->setRaycastTarget(false);
        mFish->transform()->setLocalScale({2, 2, 2});
    }
    if (effectGo) effectGo->SetActive(true);
    if (unlockAnim) {
        unlockAnim->SetActive(true);
        unlockAnim->transform()->setLocalScale({1, 1, 1});
        unlockAnim->transform()->setLocalEulerAngles({0, 0, 0});
    }
    if (btnAck) btnAck->setEnabled(true);
}

void LevelUpTipsWnd::OnBtnCloseClick() {
    if (mUnlocking) return;
    mUnlocking = true;
    // Create3DFish enables the button again at the next showing.
    if (btnAck) btnAck->setEnabled(false);
    unlockAnimAsync().BindTo(gameObject());
}

// The swell takes 0.4 seconds and the tilt 0.6, both from the start, so the 0.9 second wait leaves
// the tilted lock in view for about 0.3 seconds before it goes.
engine::Task<void> LevelUpTipsWnd::unlockAnimAsync() {
    if (effectGo) effectGo->SetActive(false);
    // The lock breaks open: it swells, tips over and is gone.
    if (unlockAnim) {
        engine::Tweens::Scale(unlockAnim->transform(), 1.3f, 0.4f).SetEase(engine::Ease::OutBack);
        engine::Tweens::LocalRotate(unlockAnim->transform(), {0, 0, -35}, 0.6f);
    }
    co_await engine::WaitSeconds(0.9);
    if (unlockAnim) unlockAnim->SetActive(false);
    co_await FishGoMove();
}

// Runs in three stages of 0.15, 0.5 and 1.0 seconds: panel and fish shrink away, the fish pops
// back while hopping, then it flies to the tab. The waits match the tween lengths, so changing one
// means changing the other.
engine::Task<void> LevelUpTipsWnd::FishGoMove() {
    if (!fishGo) co_return;
    engine::Transform* t = fishGo->transform();
    if (canvasGroup) {
        engine::Fade(canvasGroup, 0, 0.15f);
        engine::Tweens::Scale(canvasGroup->gameObject()->transform(), 0.0f, 0.15f)
            .SetEase(engine::Ease::InBack);
    }
    engine::Tweens::Scale(t, 0.0f, 0.15f).SetEase(engine::Ease::InBack);
    co_await engine::WaitSeconds(0.15);
    engine::Vec3 p = t->position();
    // The hop goes 70 to the side and 300 up in two equal steps: from (0, 0) through (-35, 150) to
    // (-70, 300).
    engine::Tweens::Path(t, {p, {p.x - 35, p.y + 150, p.z}, {p.x - 70, p.y + 300, p.z}}, 0.5f)
        .SetEase(engine::Ease::OutSine);
    engine::Tweens::Scale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
    co_await engine::WaitSeconds(0.5);
    // Read again because the hop has moved the fish; the old value would make it jump back.
    p = t->position();
    auto* ui = UIManager::Instance();
    auto* top = ui ? dynamic_cast<TopInfoWnd*>(ui->topInfoWnd) : nullptr;
    engine::Vec3 end = top ? top->GetFishTrans()->position() : engine::Vec3{p.x, p.y + 900, p.z};
    // The tab lends only its x and y; the fish keeps its own depth.
    end.z = p.z;
    engine::Handle<LevelUpTipsWnd> self(this);
    engine::Tweens::Path(t, {p, {p.x - 35, p.y - 150, p.z}, end}, 1.0f)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self] {
            if (LevelUpTipsWnd* wnd = self.get()) wnd->Landing();
        });
    co_await engine::WaitSeconds(0.5);
    // Starts halfway through the one-second flight and lasts 0.85 seconds, so the fish is still
    // shrinking when it lands.
    engine::Tweens::Scale(t, 0.0f, 0.85f);
}

void LevelUpTipsWnd::Landing() {
    Hide();
    auto* ui = UIManager::Instance();
    auto* top = ui ? dynamic_cast<TopInfoWnd*>(ui->topInfoWnd) : nullptr;
    // mFish also marks a fish not yet announced: once it is cleared, a further call lights no
    // bubble.
    if (mFish) {
        engine::GameObject::DestroyImmediate(mFish);
        mFish = nullptr;
        if (top) top->SetFishBubble(true, mID);
    }
    auto* guide = GuideManager::Instance();
    if (top && guide && guide->GetCurStep() == GuideManager::Step::Start) top->GuideBuyFish();
}

void LevelUpTipsWnd::OnHide() {
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("fish_unlock_close");
}
