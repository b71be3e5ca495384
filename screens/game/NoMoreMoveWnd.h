#pragma once
// The no-more-moves window (window id 20), opened when the hint search finds no move: a new
// deal, back to the stuck table, or the magic wand, free the first time in a player's life
// and then for a rewarded video. The game window's wand button takes the same way.
#include "screens/game/GamePopupWnd.h"

namespace engine {
class GameObject;
}

class NoMoreMoveWnd : public GamePopupWnd {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/NoMoreMoveWnd/NoMoreMoveWnd";

    engine::Button *btnNewDeal = nullptr, *btnBack = nullptr, *btnMagic = nullptr;
    engine::GameObject *goFree = nullptr, *goAD = nullptr;
    // From the wand's use until the game window ends its hold; the idle pause waits meanwhile.
    bool isHelperMagic = false;

    void OnBtnNewDealClick();
    void OnBtnBackClick();
    void OnBtnMagicClick() { PressMagic(true); }
    // The wand: free once, then for a video. From this window (fromWindow) it also closes it.
    void PressMagic(bool fromWindow);
    void RefreshBtnState();

protected:
    void OnInit() override;
    void OnShow() override;

private:
    void UseMagic(bool fromWindow);
    // The wand on the table, saved; false when the table moved on and there is nothing to free.
    static bool ApplyMagic();
    // The window after the wand was used.
    void AfterMagic(bool fromWindow);
};
