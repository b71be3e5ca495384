#pragma once
// The fish-unlock popup (window id 24): a new fish behind a lock. Acknowledged, the lock
// breaks, the fish hops up and flies to the top bar's fish-shop tab, which shows its new-fish
// bubble; a player at the first guide step then gets the buy-fish guide. One showing, one fish.
#include "engine/Math.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

class LevelUpTipsWnd : public WndBase {
public:
    void OnBtnCloseClick();

    engine::GameObject* middleTrans = nullptr;
    engine::Button* btnAck = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* fishGo = nullptr;
    engine::GameObject* effectGo = nullptr;
    engine::GameObject* unlockAnim = nullptr;  // the lock

    engine::GameObject* mFish = nullptr;
    int mID = 0;
    engine::Vec3 mFishGoInitPos{};

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnHide() override;

private:
    void Create3DFish(int id);
    engine::Task<void> unlockAnimAsync();
    engine::Task<void> FishGoMove();
    void Landing();

    bool mUnlocking = false;  // the acknowledge of this showing has been taken
};
