/*
 * Handles a table without moves: start a new deal, go back, or use the magic wand. PressMagic
 * decides between the free wand and the video. Both ways meet in ApplyMagic, which does the work
 * on the table, and AfterMagic, which updates this window. The saved isUsedHelpMagic flag picks
 * the way and also decides which of the two labels on the button is visible.
 */
#include "screens/game/NoMoreMoveWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Helper.h"
#include "screens/game/TemplateParts.h"
#include "services/TAEvent.h"
#include "services/ads/RewardedOffer.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

using KelvaraGame::TAEvent;
using SolitaireReefholm::GamePlayControl;

namespace {
constexpr const char* kWnd = "NoMoreMoveWnd";

// Without a client the wand counts as unused, so it is shown and applied as the free one.
bool WandUsed() {
    auto* client = ClientManager::Instance();
    return client && client->UserData().isUsedHelpMagic == 1;
}
}  // namespace

void NoMoreMoveWnd::OnInit() {
    using GameScreens::FindObject;
    using GameScreens::FindPart;
    engine::GameObject* root = gameObject();
    btnNewDeal = FindPart<engine::Button>(root, "btnNewDeal", kWnd);
    btnBack = FindPart<engine::Button>(root, "btnBack", kWnd);
    btnMagic = FindPart<engine::Button>(root, "btnMagic", kWnd);
    goFree = FindObject(root, "goFree", kWnd);
    goAD = FindObject(root, "goAD", kWnd);
    Bind(btnNewDeal, [this] { OnBtnNewDealClick(); });
    Bind(btnBack, [this] { OnBtnBackClick(); });
    SetBackButton(btnBack);  // the back key takes the way back a player would
    Bind(btnMagic, [this] { OnBtnMagicClick(); });
}

void NoMoreMoveWnd::OnShow() {
    PlayOpen();
    engine::Audio::Play("GameOver");
    TAEvent::SendWindowPopupEvent("dead_game");
    RefreshBtnState();
}

void NoMoreMoveWnd::RefreshBtnState() {
    const bool used = WandUsed();
    if (goFree) goFree->SetActive(!used);
    if (goAD) goAD->SetActive(used);
}

void NoMoreMoveWnd::OnBtnNewDealClick() {
    auto* ctrl = GamePlayControl::instance;
    // Checked before Hide, so a refused press leaves the window open.
    if (!DealOnTable()) return;  // the deal on its way, or being dealt, is the next one already
    Hide();
    ctrl->SetGameFail();
    if (const auto round = ctrl->GetCurrentRound()) {
        TAEvent::SendFailEvent(round->roundId);
        TAEvent::SendGameFinishEvent(round->roundId, "dead");
    }
    TAEvent::SendButtonClickEvent("dead_game", "new_game");
    Stats::Instance().SetGameStartReason(Stats::REASON_DEAD_GAME);
    ctrl->StartNewGame();
}

void NoMoreMoveWnd::OnBtnBackClick() {
    TAEvent::SendButtonClickEvent("dead_game", "cancel");
    Hide();
}

// With fromWindow false the press comes from outside this window: no click event is sent and
// nothing is hidden.
void NoMoreMoveWnd::PressMagic(bool fromWindow) {
    if (fromWindow) TAEvent::SendButtonClickEvent("dead_game", "magic");
    auto* ctrl = GamePlayControl::instance;
    // No settled deal, or no face-down card for the wand to free: nothing is spent.
    if (!DealOnTable() || !ctrl->Clickable() || !ctrl->CanUseMagicWand()) {
        if (fromWindow) Hide();
        return;
    }
    if (!WandUsed()) {
        UseMagic(fromWindow);
    } else {
        // The video way uses the same pair as UseMagic: ApplyMagic is the reward and AfterMagic
        // the follow-up.
        KelvaraGame::RewardedOffer::Offer offer{
            .situation = "dead_game_magic", .pay = &ApplyMagic, .window = this};
        offer.told = [this, fromWindow] { AfterMagic(fromWindow); };
        // A true result ends the press here, with the window still open; on false the player gets
        // the no-ad tip instead.
        if (KelvaraGame::RewardedOffer::Show(std::move(offer))) return;
        Helper::ShowTipsPopup("tips.hint.noad", true);
        if (fromWindow) Hide();
    }
}

// Tests the table again although PressMagic has just done so, because on the video way time passes
// between the press and the reward. Returning false leaves the statistics and the saved flag
// untouched.
bool NoMoreMoveWnd::ApplyMagic() {
    auto* ctrl = GamePlayControl::instance;
    // A video watched to its end may come back to a table that moved on.
    if (!DealOnTable() || !ctrl->Clickable() || !ctrl->CanUseMagicWand()) return false;
    Stats::Instance().AddMagicWand();
    ctrl->ShowMagicWandEffect();
    if (auto* client = ClientManager::Instance()) {
        // From here on WandUsed() is true, so the next press goes to the video.
        client->UserData().isUsedHelpMagic = 1;
        client->SaveUserData();
    }
    return true;
}

void NoMoreMoveWnd::UseMagic(bool fromWindow) {
    if (ApplyMagic()) AfterMagic(fromWindow);
}

void NoMoreMoveWnd::AfterMagic(bool fromWindow) {
    // Follows ApplyMagic, so the button already changes from its free label to the video one.
    RefreshBtnState();
    isHelperMagic = true;
    if (fromWindow) Hide();
}
