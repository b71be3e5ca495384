#pragma once
// The tank list (window id 4): one row per tank with its owned, current or locked state,
// its fish against its capacity, its five decoration slots and a sell button.
#include <array>
#include <functional>
#include <vector>

#include "data/SceneInfo.h"
#include "engine/Object.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class SceneItem {
public:
    struct State {
        static constexpr int unlock = 0;    // owned, not current
        static constexpr int locking = 1;   // not owned
        static constexpr int selected = 2;  // the current tank
    };

    SceneItem(engine::GameObject* row, const SceneInfo* info, std::function<void()> action);
    void RefreshItem();
    void SetState(int state);
    void OnBtnClick();
    void OnBtnOutSceneClick();
    void PlayAnim();

    int state() const { return mState; }
    const SceneInfo* info() const { return mInfo; }
    engine::GameObject* row() const { return mTrans.get(); }
    // Whether slot i shows as owned (its lock hidden).
    bool SlotOwned(int slot) const;

    static constexpr const char* kTemplate = "UIPrefab/Prefab/SceneWnd/TankItem";

private:
    void Init();
    void OnSlotClick(int slot);

    engine::Handle<engine::GameObject> mTrans;
    const SceneInfo* mInfo;
    std::function<void()> mAction;
    int mState = State::locking;
    engine::GameObject* mLockPart = nullptr;
    engine::Text* txtLock = nullptr;
    engine::GameObject* mTitleGo = nullptr;
    engine::GameObject* mLockMask = nullptr;
    engine::GameObject* mFishNumPartGo = nullptr;
    engine::Text* txtFishNum = nullptr;
    engine::Text* txtName = nullptr;
    engine::Image* imgSmallBg = nullptr;
    engine::Image* imgSceneIcon = nullptr;
    engine::Button* btnOutScene = nullptr;
    engine::GameObject* goBtnOutScene = nullptr;
    engine::GameObject* mBtnOutSceneIconGo = nullptr;
    engine::GameObject* mBtnOutSceneIconGrayGo = nullptr;
    std::array<engine::GameObject*, 5> garnishItems{};
    std::array<engine::GameObject*, 5> mbuildLockGos{};
    std::array<engine::Image*, 5> mbuildIconGos{};
    engine::Animator* mAnimator = nullptr;
};

class SceneWnd : public WndBase {
public:
    // The back key leaves the tab as the bar would.
    engine::Button* BackButton() const override;
    void RefreshItem();
    void OnSceneItemClick();
    const std::vector<SceneItem>& items() const { return mSceneItemList; }

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    void InitPanel();

    engine::ScrollRect* scrollRect = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<SceneItem> mSceneItemList;
};
