#pragma once
// The settings window (window id 16): five on/off switches (sound, music, draw three, left
// hand, automatic hints), the lifetime statistics in three tabs (all games, draw 1, draw 3)
// and a quit button. Each switch takes effect at once and is saved; the card table hears the
// draw mode and the left hand through the player-state hub's events, and the running deal's
// hint timer is started or stopped. Opened during a deal it pauses it; on the home screen it
// takes the top bar's place while it is up.
#include <array>
#include <string>

#include "engine/Object.h"
#include "framework/WndBase.h"

class SettingData;

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class SettingWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/SettingWnd/SettingWnd";
    // The statistics tabs sit this far apart; the highlight slides between them.
    static constexpr float kTabSpacing = 452;

    // One switch: its two buttons, Open shown while the setting is on.
    struct Switch {
        engine::Button* open = nullptr;
        engine::Button* close = nullptr;
        void Show(bool on) const;
    };
    // The statistics of one tab as the panel writes them.
    struct StatTexts {
        std::string gamesPlayed, gamesWon, winningStreak, winRate, bestMoves, bestTime, cumulativeScore;
        bool operator==(const StatTexts&) const = default;
    };
    // Index 0 all games, 1 draw 1, 2 draw 3.
    static StatTexts StatisticsOf(int index);

    void OnBtnSoundOpenClick(int flag);
    void OnBtnSoundCloseClick(int flag);
    void OnBtnMusicOpenClick(int flag);
    void OnBtnMusicCloseClick(int flag);
    void OnBtn3CardOpenClick(int flag);
    void OnBtn3CardCloseClick(int flag);
    void OnBtnLeftHandOpenClick(int flag);
    void OnBtnLeftHandCloseClick(int flag);
    void OnBtnAutoGuideOpenClick(int flag);
    void OnBtnAutoGuideCloseClick(int flag);
    void SetAutoGuide(int btnSwitch);
    void OpenBox1Panel();
    void CloseBox1Panel();
    void OnSelectBtn(int index);
    void OnBtnCloseClick();
    void OnBtnQuitClick();

    Switch sound, music, draw3, leftHand, autoGuide;
    engine::GameObject* Box = nullptr;
    engine::GameObject* Box1 = nullptr;
    std::array<engine::Button*, 3> btns{};
    engine::Transform* spliderImg = nullptr;
    engine::GameObject* goSwitchEffect = nullptr;
    engine::Text *txtGamesPlayed = nullptr, *txtGamesWon = nullptr, *txtWinningStreak = nullptr,
                 *txtWinRate = nullptr, *txtBestMoves = nullptr, *txtBestTime = nullptr,
                 *txtCumulativeScore = nullptr;
    engine::Button *btnClose = nullptr, *btnBox1Close = nullptr;
    int selectedTab() const { return mSelectedTab; }
    engine::Button* BackButton() const override;

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    void SetBoxPanel();
    void RefreshBox1Panel(int index);
    ::SettingData* mSettingData = nullptr;
    int mSelectedTab = 0;
    bool mClosePressed = false;
};
