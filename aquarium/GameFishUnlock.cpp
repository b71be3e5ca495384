/*
 * Decides whether the coming win unlocks a fish, builds that fish's model inside the net, and
 * later plays its release. Init must run first, since Show gives up without the model holder. Show
 * then poses the fish through DoReset and opens the bubble through ShowHelperFrame. Unlock runs
 * the timed release and ends in Hide, which clears the teaser away and leads on to the result
 * window. The model and the bubble are kept between shows and reached through handles, which are
 * checked before use.
 */
#include "aquarium/GameFishUnlock.h"

#include "aquarium/AnimationClipInfo.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "framework/Helper.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Vec3;
using Handler = ScheduleManager::ScheduleUpdateHandler;

void GameFishUnlock::Init() {
    GameObject* go = gameObject();
    if (GameObject* root = go->FindChild("Fish")) mFishPosRoot = root->transform();
    if (GameObject* holder = go->FindChild("Fish/Fish")) mFishPos = holder->transform();
    if (GameObject* net = go->FindChild("Net")) mNet = net->transform();
}

bool GameFishUnlock::Show() {
    auto* data = DataManager::Peek();
    auto* client = ClientManager::Peek();
    if (!data || !client || !mFishPos) return false;
    const UserData& user = client->UserData();
    const LevelInfo* level = data->GetLevelInfo(user.Level);
    // The win's experience is added in advance, and reaching the mark exactly is enough: with
    // needExp 100, Exp 80 and winAddExp 20, 100 > 100 is false and the check goes on.
    if (!level || level->needExp > user.Exp + data->GetMiscInfo().winAddExp) return false;
    const LevelInfo* next = data->GetLevelInfo(user.Level + 1);
    // Only the first unlock entry of the next level is looked at; a fish further down the list
    // shows no teaser.
    if (!next || next->unlockTypes.empty() || next->unlockTypes[0] != eItemType_fish ||
        next->unlockIDs.empty())
        return false;
    const int id = next->unlockIDs[0];
    const FishInfo* fish = data->GetFishInfo(id);
    if (!fish) return false;
    gameObject()->SetActive(true);
    // The model is rebuilt only when the fish differs from the last one or the old model is gone.
    // Otherwise the existing model and its flags are just reset below.
    if (!mInfo || mInfo->id != id || !mFishPrefab.get()) {
        // Counting down keeps the indices still to be visited valid if a child leaves the list as
        // it is destroyed.
        for (size_t i = mFishPos->gameObject()->childCount(); i-- > 0;)
            GameObject::Destroy(mFishPos->gameObject()->child(i));
        mInfo = *fish;
        // The fish's own model, the one it swims with in the tank.
        GameObject* model =
            engine::Template::Instantiate("Fish/FishPrefabs/" + fish->view, mFishPos->gameObject());
        if (!model) {
            engine::Log::Error("fish unlock: no model Fish/FishPrefabs/" + fish->view);
            return false;
        }
        mFishPrefab = model;
        Helper::SetLayerToAll(model->transform(), Define::FishLayer);
        mAnimFlag = std::make_unique<AnimFlag>(model->GetComponent<ModelAnimation>(),
                                               model->GetComponent<AnimationClipInfo>());
        mAlphaFlag = std::make_unique<AlphaFlag>();
        mAlphaFlag->SetMat(model);
    }
    DoReset();
    ShowHelperFrame();
    return true;
}

// Each part is checked on its own because a reset can also come from the developer key, before any
// Show has built a model.
void GameFishUnlock::DoReset() {
    if (mNet) mNet->setLocalPosition({});
    if (mFishPosRoot) mFishPosRoot->setLocalPosition({});
    if (mAnimFlag) {
        mAnimFlag->SetAnimClip(0);
        mAnimFlag->SetSpeedForce(0.1f);
    }
    if (mAlphaFlag) mAlphaFlag->SetAlpha(0.6f);
}

void GameFishUnlock::ShowHelperFrame() {
    GameController* gc = GameController::Peek();
    GameObject* bubble = mChatFrame.get();
    if (!bubble) {
        bubble = engine::Template::Instantiate(chatRes, gc ? gc->BehaviorPart : nullptr);
        if (!bubble) return;
        mChatFrame = bubble;
        if (GameObject* content = bubble->FindChild("content"))
            if (auto* text = content->GetComponent<engine::Text>()) text->setText("Help");
    }
    bubble->SetActive(true);
    bubble->transform()->setLocalScale({1, 1, 1});
    // The bubble hangs under BehaviorPart rather than under this object, so its place is worked
    // out from this object's screen position, shifted by 50 across and 200 along y.
    if (auto* rt = bubble->GetComponent<engine::RectTransform>())
        rt->setAnchoredPosition(Helper::GetScreenPosBy3DPos(transform()->position()) + engine::Vec2{50, 200});
    if (auto* schedule = ScheduleManager::Instance()) {
        const Handler hide(this, &GameFishUnlock::HideHelperFrame);
        // Removing the pending hide first restarts the three seconds: a second show two seconds
        // after the first hides the bubble at five seconds, not at three.
        schedule->Off(hide);
        schedule->Once(3, hide);
    }
}

void GameFishUnlock::HideHelperFrame(float) {
    if (GameObject* bubble = mChatFrame.get()) bubble->SetActive(false);
}

void GameFishUnlock::NumChangeAnim(float num, float timer) {
    if (!mAnimFlag) return;
    AnimFlag* anim = mAnimFlag.get();
    // The tween starts from the value playing() reports now, not from a fixed speed. Its setter
    // writes to an object this component owns, hence the link to this component.
    engine::Tweens::Number(anim->playing(), num, timer, [anim](float v) {
        anim->SetSpeedForce(v);
    }).SetLink(this);
}

engine::Task<> GameFishUnlock::Unlock() {
    // The component can be destroyed during either wait, so the handle is checked after each one
    // before a member is touched.
    const engine::Handle<GameFishUnlock> self = this;
    if (mNet) engine::Tweens::LocalMoveY(mNet, 3, 0.5f);
    NumChangeAnim(1, 0.5f);
    co_await engine::WaitSeconds(1);
    if (!self.get()) co_return;
    // This is the world origin, whereas DoReset puts the root back to its local origin. The fish
    // is moved there one second in, after the half-second net lift and speed-up have finished, and
    // stays half a second before Hide.
    if (mFishPosRoot) mFishPosRoot->setPosition(Vec3{});
    co_await engine::WaitSeconds(0.5);
    if (!self.get()) co_return;
    Hide();
}

void GameFishUnlock::Hide() {
    gameObject()->SetActive(false);
    // A handler built afresh from the same object and method stands for the one scheduled in
    // ShowHelperFrame.
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(Handler(this, &GameFishUnlock::HideHelperFrame));
    // Deactivating this object does not reach the bubble, which has another parent, so it is
    // hidden separately.
    HideHelperFrame(0);
    if (auto* ui = UIManager::Peek()) ui->HideAllGameWnd();
    // The callback captures nothing and looks the UI manager up when it runs, so it does not
    // depend on this component still existing once the ad step is over.
    AquariumSeam::Call<&AquariumServices::waitForInterstitial>([] {
        if (auto* ui = UIManager::Peek()) ui->ShowWnd(eUi_resultWnd);
    });
}
