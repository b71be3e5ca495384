#pragma once
// The window manager: windows by id, found under the UI canvas on first use and
// initialised once, then only shown and hidden. It also fits the UI layers to tall
// screens and chooses the first window after loading.
//
// It knows no window class: each screen folder registers how to find its windows,
// and the composition root installs what it needs of the player's records (PlayerSeam).
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Seam.h"
#include "framework/Singleton.h"
#include "framework/WndBase.h"
#include "framework/eUi.h"

class UIManager : public Singleton<UIManager> {
public:
    using Action = std::function<void()>;
    using WndFinder = std::function<WndBase*(engine::GameObject* canvas)>;

    // One owned item the returning-player migration looks at: its unlock level, or none
    // when its id has no table row.
    struct OwnedUnlock {
        std::string what;  // "fish 12", for the log line of a skipped id
        std::optional<int> unlockLevel;
    };
    // What the login and the returning-player migration read and write of the player.
    struct PlayerHooks {
        static constexpr const char* seamName = "UIManager.PlayerHooks";
        std::function<bool()> isFirstStart;        // the guide is at its first step
        std::function<bool()> isShowNewPlayerWnd;  // the record asks for the greeting
        std::function<bool()> greetingSwitch;      // the remote greeting switch is on
        // Runs the step once the consent question is answered; at once when it already was.
        std::function<void(std::function<void()> step)> afterConsent;
        std::function<bool()> isGetLevelUpReward;
        std::function<void()> setGetLevelUpReward;  // sets the flag and saves the record
        // Owned fish, then decorations, then the last tank in the tank list.
        std::function<std::vector<OwnedUnlock>()> ownedUnlocks;
        std::function<int()> currentLevel;
        // Level, experience 0, no level chests, the flag set, saved.
        std::function<void(int level)> applyReturningLevel;
    };
    using PlayerSeam = engine::Seam<PlayerHooks>;

    // A screen says how its window class is found under the canvas.
    static void RegisterWnd(eUi ui, WndFinder finder);
    template <class T>
    static void RegisterWndClass(eUi ui) {
        RegisterWnd(ui, [](engine::GameObject* canvas) -> WndBase* {
            return canvas ? canvas->GetComponentInChildren<T>(true) : nullptr;
        });
    }
    static void ClearRegistry();

    // The start-up step: keeps and activates the canvas; answers true.
    bool Init(engine::GameObject* canvas);
    void Adapt();
    // The window of ui, found and initialised; null (with an error line) for an id without
    // a window class or a class missing from the canvas.
    WndBase* InstantiationWnd(eUi ui);
    WndBase* GetWnd(eUi ui);
    template <class T>
    T* GetWnd(eUi ui) {
        return dynamic_cast<T*>(GetWnd(ui));
    }
    void ShowWnd(eUi ui);
    void ShowWnd(eUi ui, const std::vector<std::any>& wndParams);
    void ShowWnd(eUi ui, const std::vector<Action>& wndParams);
    void HideWnd(eUi ui);
    // The window when found and active, else null.
    WndBase* SetWnd(eUi ui);
    bool IsInitWnd(eUi ui) const;
    void ShowNoAnim(eUi ui);
    void HideNoAnim(eUi ui);
    void HideGameToMainWnd();
    void HideAllGameWnd();
    void HideAllWnd(eUi ui);
    void EnterGame(bool isAd);
    void ShowNewOldWnd(Action complete);
    // The first window after loading.
    void LoginWnd();
    // The one-time level adjustment of a returning player; true when it ran.
    bool OldPlayerChangeLevel();

    // The back key (the phone's, Escape on a keyboard), once per press. The top open window
    // takes it (WndBase::BackButton); past the screens, when no window is open, the newest
    // back taker that wants it (the fish panel, a screen's own use, the menu in a deal).
    // Answers whether anything took it.
    bool Back();
    // A taker answers whether it took the press. One per owner; the owner removes it when it goes.
    using BackTaker = std::function<bool()>;
    static void AddBackTaker(const void* owner, BackTaker taker);
    static void RemoveBackTaker(const void* owner);

    engine::GameObject* uiCanvas() const { return mUICanvas.get(); }
    bool isInit = false;
    WndBase* mainWnd = nullptr;
    WndBase* topInfoWnd = nullptr;
    WndBase* gameWnd = nullptr;
    std::vector<engine::RectTransform*> uiLayers;
    engine::GameObject* MsgLayer = nullptr;
    engine::GameObject* UICavans = nullptr;
    float bolinX = 10, bolinY = 10;

protected:
    void Update() override;

private:
    WndBase* Found(eUi ui) const;
    template <class Params>
    void ShowWithParams(eUi ui, const Params& params);

    std::vector<std::pair<eUi, engine::Handle<WndBase>>> mUiDict;  // in the order first asked for
    engine::Handle<engine::GameObject> mUICanvas;
};
