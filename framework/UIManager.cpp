/*
 * Opens, hides and finds the game's windows by id and routes the back key. RegisterWnd must have
 * supplied a finder for an id before its window is asked for, and Init sets the canvas handed to
 * the finders. The first request runs InstantiationWnd, and the caller then stores the window in
 * mUiDict, where later calls look first. Back asks the dialogs, then the open windows from the
 * top, then the registered takers, and stops at the first that uses up the press.
 */
#include "framework/UIManager.h"

#include <map>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/DialogMachine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Helper.h"

namespace {
// Built on first use, so a window can register during static initialisation, whatever order the
// source files are initialised in.
std::map<eUi, UIManager::WndFinder>& Registry() {
    static std::map<eUi, UIManager::WndFinder> registry;
    return registry;
}
std::vector<std::pair<const void*, UIManager::BackTaker>>& BackTakers() {
    static std::vector<std::pair<const void*, UIManager::BackTaker>> takers;
    return takers;
}
using Player = UIManager::PlayerHooks;
using PlayerSeam = UIManager::PlayerSeam;
bool Active(WndBase* wnd) {
    return wnd && wnd->gameObject()->activeSelf();
}
}  // namespace

void UIManager::RegisterWnd(eUi ui, WndFinder finder) {
    Registry()[ui] = std::move(finder);
}
void UIManager::ClearRegistry() {
    Registry().clear();
}

// Removing first keeps one taker per owner and moves a repeat to the end: with A, B, then A again
// the list is B, A, and Back asks A first.
void UIManager::AddBackTaker(const void* owner, BackTaker taker) {
    RemoveBackTaker(owner);
    BackTakers().emplace_back(owner, std::move(taker));
}

void UIManager::RemoveBackTaker(const void* owner) {
    std::erase_if(BackTakers(), [owner](const auto& t) { return t.first == owner; });
}

void UIManager::Update() {
    if (engine::Input::backPressed()) Back();
}

bool UIManager::Back() {
    // A dialog of the SDK's kit over the windows (the consent, the quit window) comes first.
    if (engine::DialogMachine::Back()) return true;
    // Windows draw in hierarchy order, so the last active one is on top.
    if (engine::GameObject* canvas = mUICanvas.get()) {
        const std::vector<WndBase*> open = canvas->GetComponentsInChildren<WndBase>();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            WndBase* wnd = *it;
            if (wnd->passesBack || wnd->mEUi == eUi_empty) continue;  // a screen, or no managed window
            // A window already closing keeps the press, so two presses close it once.
            if (wnd->IsClosing()) return true;
            // A window without a back button still uses up the press, so it does not reach what
            // lies beneath.
            if (engine::Button* button = wnd->BackButton()) button->Press();
            return true;
        }
    }
    // A taker may add or remove takers: ask a copy, newest first.
    const auto takers = BackTakers();
    for (auto it = takers.rbegin(); it != takers.rend(); ++it)
        if (it->second && it->second()) return true;
    return false;
}

bool UIManager::Init(engine::GameObject* canvas) {
    mUICanvas = canvas;
    if (canvas) canvas->SetActive(true);
    // Emptied before the first GetWnd, so windows are looked up through the new canvas instead of
    // being served from the old list.
    mUiDict.clear();
    Adapt();
    if (PlayerSeam::Call<&Player::isFirstStart>()) {
        if (WndBase* main = GetWnd(eUi_mainWnd)) main->gameObject()->SetActive(false);
        if (WndBase* top = GetWnd(eUi_topInfoWnd)) top->gameObject()->SetActive(false);
        // Shown without its hooks; the loading window turns it off when loading ends.
        if (WndBase* tips = GetWnd(eUi_levelUpTipsWnd)) tips->gameObject()->SetActive(true);
    }
    isInit = true;
    return true;
}

void UIManager::Adapt() {
    if (!Helper::IsFringeFit()) return;
    const float down = Helper::FringeFitTop * Helper::GetFringeFitPer();
    for (engine::RectTransform* layer : uiLayers) {
        if (!layer) continue;
        // Lower the upper-right offset only: the lower-left corner stays where it is. The
        // rect shrinks about its pivot, so the pivot's share of the loss goes back below it.
        engine::Vec2 size = layer->sizeDelta();
        engine::Vec2 pos = layer->anchoredPosition();
        size.y -= down;
        // With down 60 and a pivot of 0.5 the height shrinks by 60 and the pivot moves down 30:
        // the top edge drops 60 and the bottom stays.
        pos.y -= down * layer->pivot().y;
        layer->setSizeDelta(size);
        layer->setAnchoredPosition(pos);
    }
}

// Does not store the window; the callers add it to mUiDict. A failure is logged and stores
// nothing, so the next request tries again.
WndBase* UIManager::InstantiationWnd(eUi ui) {
    auto it = Registry().find(ui);
    if (it == Registry().end() || !it->second) {
        engine::Log::Error("UIManager: window id " + std::to_string(static_cast<int>(ui)) +
                           " has no window class");
        return nullptr;
    }
    WndBase* wnd = it->second(mUICanvas.get());
    if (!wnd) {
        engine::Log::Error("UIManager: the window of id " + std::to_string(static_cast<int>(ui)) +
                           " is missing from the canvas");
        return nullptr;
    }
    if (ui == eUi_mainWnd) mainWnd = wnd;
    if (ui == eUi_topInfoWnd) topInfoWnd = wnd;
    if (ui == eUi_gameWnd) gameWnd = wnd;
    // Marks the base screens, which Back steps over in its search for a window to close.
    wnd->passesBack = ui == eUi_mainWnd || ui == eUi_topInfoWnd || ui == eUi_gameWnd;
    wnd->Init(ui);
    return wnd;
}

WndBase* UIManager::Found(eUi ui) const {
    for (const auto& [id, wnd] : mUiDict)
        if (id == ui) return wnd.get();
    return nullptr;
}

// Makes the window if needed but does not show it, unlike ShowWnd.
WndBase* UIManager::GetWnd(eUi ui) {
    if (WndBase* wnd = Found(ui)) return wnd;
    WndBase* wnd = InstantiationWnd(ui);
    if (wnd) mUiDict.emplace_back(ui, wnd);
    return wnd;
}

void UIManager::ShowWnd(eUi ui) {
    if (WndBase* wnd = Found(ui)) {
        if (!Active(wnd)) wnd->Show();  // an active one is shown or still closing: nothing
        return;
    }
    if (WndBase* wnd = InstantiationWnd(ui)) {
        wnd->Show();
        mUiDict.emplace_back(ui, wnd);
    }
}

// Serves the two ShowWnd overloads below. If the window is already active, the new parameters are
// dropped.
template <class Params>
void UIManager::ShowWithParams(eUi ui, const Params& params) {
    if (WndBase* wnd = Found(ui)) {
        if (!Active(wnd)) wnd->Show(params);
        return;
    }
    if (WndBase* wnd = InstantiationWnd(ui)) {
        wnd->Show(params);
        mUiDict.emplace_back(ui, wnd);
    }
}

void UIManager::ShowWnd(eUi ui, const std::vector<std::any>& wndParams) {
    ShowWithParams(ui, wndParams);
}
void UIManager::ShowWnd(eUi ui, const std::vector<Action>& wndParams) {
    ShowWithParams(ui, wndParams);
}

void UIManager::HideWnd(eUi ui) {
    WndBase* wnd = Found(ui);
    if (Active(wnd)) wnd->Hide();
}

// Looks up without making or changing anything: null when the window was not made yet or its
// object is inactive.
WndBase* UIManager::SetWnd(eUi ui) {
    WndBase* wnd = Found(ui);
    return Active(wnd) ? wnd : nullptr;
}

bool UIManager::IsInitWnd(eUi ui) const {
    return Found(ui) != nullptr;
}

// A window made by this call goes through the full Show; one that exists already is just switched
// on, without Show.
void UIManager::ShowNoAnim(eUi ui) {
    if (WndBase* wnd = Found(ui)) {
        if (!Active(wnd)) wnd->gameObject()->SetActive(true);
        return;
    }
    if (WndBase* wnd = InstantiationWnd(ui)) {
        wnd->Show();
        mUiDict.emplace_back(ui, wnd);
    }
}

void UIManager::HideNoAnim(eUi ui) {
    WndBase* wnd = Found(ui);
    if (Active(wnd)) wnd->gameObject()->SetActive(false);
}

void UIManager::HideGameToMainWnd() {
    ShowWnd(eUi_mainWnd);
    ShowWnd(eUi_topInfoWnd);
    HideAllGameWnd();
}

void UIManager::HideAllGameWnd() {
    HideWnd(eUi_gameWnd);
    HideWnd(eUi_menuWnd);
    HideWnd(eUi_noMoreMoveWnd);
}

void UIManager::HideAllWnd(eUi ui) {
    // The ids are copied first because a window's Hide could open another one, and growing mUiDict
    // would break the loop over it.
    std::vector<eUi> ids;
    for (const auto& [id, wnd] : mUiDict) ids.push_back(id);
    for (eUi id : ids)
        if (id != ui && id != eUi_pauseWnd && id != eUi_loading && id != eUi_newOldWnd) HideWnd(id);
}

void UIManager::EnterGame(bool isAd) {
    ShowWnd(isAd ? eUi_gameWnd : eUi_loading);
}

// complete is handed to the window as its one parameter, or called here at once when the window is
// not wanted.
void UIManager::ShowNewOldWnd(Action complete) {
    if (PlayerSeam::Call<&Player::isShowNewPlayerWnd>() && PlayerSeam::Call<&Player::greetingSwitch>()) {
        ShowWnd(eUi_newOldWnd, std::vector<Action>{std::move(complete)});
        return;
    }
    if (complete) complete();
}

void UIManager::LoginWnd() {
    if (!PlayerSeam::Call<&Player::isFirstStart>()) {
        // This is more than a test: when it returns true it has already applied the returning
        // player's level.
        if (OldPlayerChangeLevel()) {
            ShowWnd(eUi_upUpdateWnd);
        } else {
            ShowWnd(eUi_mainWnd);
            ShowWnd(eUi_topInfoWnd);
        }
        return;
    }
    // The consent question comes alone: the first windows wait for its answer.
    PlayerSeam::Call<&Player::afterConsent>([self = engine::Handle<UIManager>(this)] {
        // The answer may arrive after the manager is gone, so both callbacks look it up again and
        // do nothing without it.
        if (UIManager* ui = self.get())
            ui->ShowNewOldWnd([] {
                if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_gameWnd);
            });
    });
    // A new player never gets the returning-player migration.
    if (!PlayerSeam::Call<&Player::isGetLevelUpReward>()) PlayerSeam::Call<&Player::setGetLevelUpReward>();
}

// Takes the highest of 1, the known unlock levels and the current level, so the level is not
// lowered: unlocks at 12 and 30 with a current level of 25 give 30. False means the reward flag
// was already set and nothing was done.
bool UIManager::OldPlayerChangeLevel() {
    if (PlayerSeam::Call<&Player::isGetLevelUpReward>()) return false;
    int level = 1;
    for (const OwnedUnlock& owned : PlayerSeam::Call<&Player::ownedUnlocks>()) {
        if (!owned.unlockLevel) {
            // A saved id the tables no longer know: skip it rather than fail every login.
            engine::Log::Error("UIManager: returning-player level skips " + owned.what +
                               ", which has no table row");
            continue;
        }
        level = std::max(level, *owned.unlockLevel);
    }
    level = std::max(level, PlayerSeam::Call<&Player::currentLevel>());
    PlayerSeam::Call<&Player::applyReturningLevel>(level);
    return true;
}
