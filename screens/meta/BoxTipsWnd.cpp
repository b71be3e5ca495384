/*
 * Fills one popup for four kinds of notice: level chest, star chest, locked fish and locked scene.
 * OnInit collects the parts and remembers where the tips text rests, which OnShow relies on each
 * time it lays the window out. OnShow reads the kind and a number from its parameters, then picks
 * the texts, background and visible group. A locked fish also gets a picture object built under
 * middleTrans, which OnAfterHide removes.
 */
#include "screens/meta/BoxTipsWnd.h"

#include <any>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/SceneInfo.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/meta/ChestUi.h"

namespace {
// The popup's pictures; the Part's atlas names map onto the chests' own art.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    return engine::Sprites::Load("UI/Chests/" + name);
}
}  // namespace

void BoxTipsWnd::OnInit() {
    middleTrans = GameScreens::FindPart(gameObject(), "Panel/fishGo/middleTrans");
    fishGo = GameScreens::FindPart(gameObject(), "Panel/fishGo");
    sceneGo = GameScreens::FindPart(gameObject(), "Panel/sceneGo");
    btnAck = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnAck");
    btnClose = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnClose");
    imgBg = GameScreens::FindPart<engine::Image>(gameObject(), "Panel/imgBg");
    imgSceneIcon = GameScreens::FindPart<engine::Image>(gameObject(), "Panel/sceneGo/imgSceneIcon");
    txtTitle = GameScreens::FindPart<engine::Text>(gameObject(), "Panel/Title/txtTitle");
    txtBtnAckText = GameScreens::FindPart<engine::Text>(gameObject(), "Panel/btnAck/Text");
    txtTips = GameScreens::FindPart<engine::Text>(gameObject(), "Panel/txtTips");
    if (btnAck) btnAck->onClick.AddListener([this] { OnBtnCloseClick(); });
    if (btnClose) btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);
    // Taken once, before OnShow ever moves the text, so each offset starts from the template's own
    // position and never adds to the last one.
    if (txtTips) posTxtTips = txtTips->gameObject()->transform()->localPosition();
}

void BoxTipsWnd::OnShow(const std::vector<std::any>& wndParams) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The caller
    // must therefore pass a real std::string and int; a bare string literal is stored as const
    // char* and would not be read.
    const std::string* kindPtr = wndParams.size() > 0 ? std::any_cast<std::string>(&wndParams[0]) : nullptr;
    const int* numPtr = wndParams.size() > 1 ? std::any_cast<int>(&wndParams[1]) : nullptr;
    const std::string kind = kindPtr ? *kindPtr : "";
    const int n = numPtr ? *numPtr : 0;
    auto* data = DataManager::Instance();
    auto* client = ClientManager::Instance();
    // The client is left out of this check because only the star chest needs it, and that branch
    // copes with null.
    if (!txtTips || !txtTitle || !txtBtnAckText || !imgBg || !data) return;
    engine::Transform* tips = txtTips->gameObject()->transform();
    tips->setLocalPosition(posTxtTips);
    auto groups = [this](bool fish, bool scene) {
        if (fishGo) fishGo->SetActive(fish);
        if (sceneGo) sceneGo->SetActive(scene);
    };
    if (kind == "levelBox" || kind == "starBox") {
        tips->setLocalPosition(posTxtTips - engine::Vec3{0, 60, 0});
        txtBtnAckText->setText(engine::Localization::Get("chests.continue"));
        if (kind == "levelBox") {
            txtTitle->setText(engine::Localization::Get("btn.name.levelchest"));
            txtTips->setText(ChestUi::Format("btn.text.levelchest", std::to_string(n)));
            imgBg->setSprite(
                Picture(data->CheckIsUnLockSceneByLevel(n) ? "img_starchest2" : "img_levelchest"));
        } else {
            // The star chest ignores n: its star count comes from the player's current box, and
            // shows 0 without a client or a matching box.
            const StarBoxInfo* box = client ? data->GetStarBoxInfo(client->UserData().CurStarBoxID) : nullptr;
            txtTitle->setText(engine::Localization::Get("btn.name.starchest"));
            txtTips->setText(
                ChestUi::Format("window.text.starchest", std::to_string(box ? box->needStar : 0)));
            imgBg->setSprite(Picture("img_starchest"));
        }
        groups(false, false);
    } else if (kind == "fishLock" || kind == "sceneLock") {
        // Here n is a level, and only the first entry of its unlock list is shown: with {12, 15}
        // the popup presents 12. A missing level or an empty list gives id 0.
        const LevelInfo* level = data->GetLevelInfo(n);
        const int id = level && !level->unlockIDs.empty() ? level->unlockIDs[0] : 0;
        txtBtnAckText->setText(engine::Localization::Get("chests.ok"));
        txtTips->setText(ChestUi::Format("tips.hint.unlock", std::to_string(level ? level->level : n)));
        imgBg->setSprite(Picture("img_fishplatform"));
        if (kind == "fishLock") {
            const FishInfo* fish = data->GetFishInfo(id);
            txtTitle->setText(fish ? engine::Localization::Get(fish->name) : "");
            groups(true, false);
            Create3DFish(id);
        } else {
            const SceneInfo* scene = data->GetSceneInfo(id);
            txtTitle->setText(scene ? engine::Localization::Get(scene->name) : "");
            // The table sprite needs two path entries, so a shorter list or an unknown scene falls
            // back to the tank icon.
            if (imgSceneIcon)
                imgSceneIcon->setSprite(
                    scene && scene->uiResPath.size() >= 2
                        ? ChestUi::TableSprite(scene->uiResPath[0], scene->uiResPath[1], "UI/Kit/IconTank")
                        : ChestUi::KitSprite("UI/Kit/IconTank"));
            groups(false, true);
        }
    }
}

// Builds a flat sprite, not a model. The previous picture goes first, so repeated shows don't
// stack, and mFish is cleared before the lookups so an early return leaves no reference to a
// destroyed object.
void BoxTipsWnd::Create3DFish(int id) {
    if (mFish) engine::GameObject::DestroyImmediate(mFish);
    mFish = nullptr;
    auto* data = DataManager::Instance();
    const FishInfo* fish = data ? data->GetFishInfo(id) : nullptr;
    if (!fish || !middleTrans) return;
    mFish = engine::GameObject::Create("fish" + std::to_string(id), middleTrans);
    auto* rect = mFish->AddComponent<engine::RectTransform>();
    rect->setSizeDelta({260, 190});
    auto* img = mFish->AddComponent<engine::Image>();
    img->setSprite(engine::Sprites::Load("Fish/Sprites/" + fish->view));
    img->preserveAspect = true;
    // Keeps the picture from catching taps meant for the controls around it.
    img->setRaycastTarget(false);
    // Doubles the 260 by 190 rect, so it covers 520 by 380 units of its parent.
    mFish->transform()->setLocalScale({2, 2, 2});
}

// OnShow replaces the picture only for a locked fish, so it is dropped here for the other kinds
// too.
void BoxTipsWnd::OnAfterHide() {
    if (mFish) engine::GameObject::DestroyImmediate(mFish);
    mFish = nullptr;
}
