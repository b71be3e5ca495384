#pragma once
// The in-game window (window id 19): the display over the card table. Its template holds the
// felt, a place for the table, the top strip (settings, coins, menu, score, moves, time), the
// bottom strip (undo, hint, wand) over the banner's space, the side label of a free-coin reward
// and the mask of the settings button's highlight. The table is built under it once, at init.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace SolitaireReefholm {
class GamePlayControl;
}

class FlyItemAnim;

class GameWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/GameWnd/GameWnd";
    static constexpr const char* kMagicEffect = "Effects/eff_prefab/effects_salvationmagic";

    GameWnd();
    ~GameWnd() override;
    // The game window the window manager made, if it made one.
    static GameWnd* Get();

    engine::Text *txtScore = nullptr, *txtMoves = nullptr, *txtTime = nullptr, *txtCoin = nullptr;
    engine::Button *btnSetting = nullptr, *btnMenu = nullptr, *btnUndo = nullptr, *btnHint = nullptr,
                   *btnSkip = nullptr, *btnWand = nullptr;
    engine::GameObject *topGo = nullptr, *bottomGo = nullptr, *menuPart = nullptr;
    engine::Animator* SideLabelAnim = nullptr;
    engine::Transform* imgCoin = nullptr;
    engine::Transform* flyCoinPos = nullptr;
    float helpMagicAnimTimer = 1.5f;
    SolitaireReefholm::GamePlayControl* gamePlay = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Animator *effectBtnUndo = nullptr, *effectBtnHint = nullptr;
    engine::GameObject* mGuideMask = nullptr;
    engine::Canvas* canvasBtnSetting = nullptr;
    std::unique_ptr<FlyItemAnim> coinFlyItem;
    std::function<void()> helpMagicCompleteAction;

    bool IsUnlockFish() const { return mIsUnlockFish; }
    bool GetIsCanOpenPause() const { return mIsCanOpenPause; }
    void SetIsCanOpenPause(bool can) { mIsCanOpenPause = can; }

    void OnBtnSettingClick();
    void OnBtnMenuClick();
    void OnBtnUndoClick();
    void OnBtnHintClick();
    void OnBtnSkipClick() {}
    // The wand of the bottom strip: the same gift and video as the no-more-moves window's.
    void OnBtnWandClick();

    void ShowBtnSettingGuide(bool flag);
    void HideBtnSettingGuide();
    // Fades the whole display in (true) or out, for the windows that lie over a deal.
    void FadeWnd(bool isShow);
    void ShowSideLabel();
    void HideSideLabel();
    engine::Vec3 GetCoinPos() const;
    engine::Vec3 GetFlyCoinPos() const;
    // The counter of in-game coin flights, called as the first coin lands.
    void CoinChangeAnim(int num, float timer, bool isAD);
    // The wand's sparkle at a world point; holds the idle pause for helpMagicAnimTimer seconds.
    void PlayHelpMagic(engine::Vec3 pos, std::function<void()> complete);
    void WaitHelpMagicAimTimer(float elapsed);

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;

private:
    void RefreshNumbers();
    // Leaves a banner strip its room: the parts at its edge move off it, and under a top
    // banner the table moves down with the top strip. With no banner all sit as made.
    void LeaveRoomForBanner();
    struct Placed {
        engine::RectTransform* rect = nullptr;
        engine::Vec2 made;  // the template's position
    };
    std::vector<Placed> mTopParts, mBottomParts;
    Placed mTable;
    float mBannerSpace = 0;               // the template's room for a banner at the foot
    float mTopRoom = 0, mBottomRoom = 0;  // the room left now
    float mTableRoom = 0;
    bool mIsCanOpenPause = true;
    bool mIsUnlockFish = false;
    std::vector<engine::ListenerToken> mTokens;
};
