/*
 * Binds the settings window's buttons and passes each press on to the audio, the client's data or
 * the running deal, then swaps the row's two buttons. OnShow fetches the settings record before
 * SetBoxPanel reads it, and then either pauses the deal in progress or hides the top bar; the
 * close button and OnHide undo that. The switches and the statistics share the window as two
 * boxes, one hidden while the other shows. Choosing a tab picks which totals are written into the
 * same seven texts.
 */
#include "screens/game/SettingWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/GuideManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "screens/game/WndChildren.h"
#include "sdk/core/AdSdk.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

using GameScreens::BindButton;
using GameScreens::FindPart;

namespace {
// Peek may give null, and without a controller the window behaves as it does on the home screen.
bool InGame() {
    auto* gc = GameController::Peek();
    return gc && gc->IsGaming;
}
// The cast gives null when no window comes back or it is of another type, so callers test the
// result.
GameWnd* RunningGameWnd() {
    auto* ui = UIManager::Instance();
    return ui ? dynamic_cast<GameWnd*>(ui->SetWnd(eUi_gameWnd)) : nullptr;
}
// A template that lacks one of the texts loses only that figure.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}
}  // namespace

// Changes only which button is visible; storing the setting is left to the caller. Each button is
// tested on its own, so a row with one of them missing still follows the setting.
void SettingWnd::Switch::Show(bool on) const {
    if (open) open->gameObject()->SetActive(on);
    if (close) close->gameObject()->SetActive(!on);
}

void SettingWnd::OnInit() {
    engine::GameObject* root = gameObject();
    btnClose = BindButton(root, "Content/btnClose", [this] { OnBtnCloseClick(); });
    Box = FindPart(root, "Content/Box");
    Box1 = FindPart(root, "Content/Box1");
    // Each row holds its switch's two buttons; a press changes the setting (flag 1).
    auto bind = [&](Switch& s, const std::string& name, void (SettingWnd::*onOpen)(int),
                    void (SettingWnd::*onClose)(int)) {
        // For the name Sound this gives Content/Box/Sound/btnSound, to which Open and Close are
        // added.
        const std::string at = "Content/Box/" + name + "/btn" + name;
        // The member pointers are captured by value because bind's parameters are gone by the time
        // a button is pressed.
        s.open = BindButton(root, at + "Open", [this, onOpen] { (this->*onOpen)(1); });
        s.close = BindButton(root, at + "Close", [this, onClose] { (this->*onClose)(1); });
    };
    bind(sound, "Sound", &SettingWnd::OnBtnSoundOpenClick, &SettingWnd::OnBtnSoundCloseClick);
    bind(music, "Music", &SettingWnd::OnBtnMusicOpenClick, &SettingWnd::OnBtnMusicCloseClick);
    bind(draw3, "3Card", &SettingWnd::OnBtn3CardOpenClick, &SettingWnd::OnBtn3CardCloseClick);
    bind(leftHand, "LeftHand", &SettingWnd::OnBtnLeftHandOpenClick, &SettingWnd::OnBtnLeftHandCloseClick);
    bind(autoGuide, "AutoGuide", &SettingWnd::OnBtnAutoGuideOpenClick, &SettingWnd::OnBtnAutoGuideCloseClick);
    goSwitchEffect = FindPart(root, "Content/Box/AutoGuide/goSwitchEffect");
    BindButton(root, "Content/Box/btnStatistics", [this] { OpenBox1Panel(); });
    BindButton(root, "Content/Box/btnQuit", [this] { OnBtnQuitClick(); });
    btnBox1Close = BindButton(root, "Content/Box1/btnBox1Close", [this] { CloseBox1Panel(); });
    // Each listener copies its own i, so btn0 to btn2 hand OnSelectBtn the index that StatisticsOf
    // understands.
    for (int i = 0; i < 3; ++i)
        btns[i] =
            BindButton(root, "Content/Box1/btns/btn" + std::to_string(i), [this, i] { OnSelectBtn(i); });
    if (auto* go = FindPart(root, "Content/Box1/btns/spliderImg")) spliderImg = go->transform();
    // The name occurs twice in the path: GamesPlayed is looked up as
    // Content/Box1/Values/GamesPlayed/txtGamesPlayed.
    auto value = [&](const char* name) {
        return GameScreens::FindPart<engine::Text>(
            root, std::string("Content/Box1/Values/") + name + "/txt" + name);
    };
    txtGamesPlayed = value("GamesPlayed");
    txtGamesWon = value("GamesWon");
    txtWinningStreak = value("WinningStreak");
    txtWinRate = value("WinRate");
    txtBestMoves = value("BestMoves");
    txtBestTime = value("BestTime");
    txtCumulativeScore = value("CumulativeScore");
}

void SettingWnd::OnShow() {
    // Lets the close button work again; OnBtnCloseClick accepts one press per showing.
    mClosePressed = false;
    auto* client = ClientManager::Instance();
    // Points into the client's own record, so the handlers' writes land there before
    // SaveSettingData. Without a client it is null, and the sound and music handlers then do
    // nothing.
    mSettingData = client ? &client->SettingData() : nullptr;
    SetBoxPanel();
    GameScreens::PlayOpenClip(*this);
    auto* ui = UIManager::Instance();
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
    // OnBtnCloseClick asks InGame again to decide what to bring back, the game window or the top
    // bar, so the two branches must stay matched with those there.
    if (InGame()) {
        if (GameWnd* game = RunningGameWnd()) game->FadeWnd(false);
        if (auto* sdk = KelvaraSDK::AdSdk::Instance()) sdk->HideBanner();
        Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    } else if (ui) {
        ui->HideWnd(eUi_topInfoWnd);
    }
    auto* guide = GuideManager::Instance();
    // Read before the step is moved on. Setting the step to End straight away means a later
    // opening finds the guide past this step and keeps the effect off.
    const bool guided = guide && guide->GetCurStep() == GuideManager::Step::BtnSettingGuide;
    if (goSwitchEffect) goSwitchEffect->SetActive(guided);
    if (guided) guide->SetGuideStep(GuideManager::Step::End);
}

// A stored value other than 1 counts as off. The last row goes through SetAutoGuide, so filling
// the panel also writes that value back unchanged and saves the settings once.
void SettingWnd::SetBoxPanel() {
    if (!mSettingData) return;
    sound.Show(mSettingData->sound == 1);
    music.Show(mSettingData->music == 1);
    draw3.Show(mSettingData->draw3 == 1);
    leftHand.Show(mSettingData->leftHand == 1);
    SetAutoGuide(mSettingData->autoGuide);
}

engine::Button* SettingWnd::BackButton() const {
    // The statistics panel closes first, as its own button would.
    if (Box1 && Box1->activeInHierarchy() && btnBox1Close) return btnBox1Close;
    return btnClose;
}

void SettingWnd::OnBtnCloseClick() {
    // A second press during the same showing would hide the window and start the fade again, so it
    // is dropped.
    if (mClosePressed) return;
    mClosePressed = true;
    Hide();
    if (InGame()) {
        if (GameWnd* game = RunningGameWnd()) game->FadeWnd(true);
    } else if (auto* ui = UIManager::Instance()) {
        ui->ShowWnd(eUi_topInfoWnd);
    }
}

// The blur and the banner are undone here and not in the close handler, so they come back
// whichever way the window is hidden.
void SettingWnd::OnHide() {
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
    auto* sdk = KelvaraSDK::AdSdk::Instance();
    if (InGame() && sdk) sdk->ShowBanner();
}

void SettingWnd::OnBtnQuitClick() {
    engine::Engine::Get().RequestQuit();
}

// --- the switches: the Open button shows while the setting is on, and turns it off ---

void SettingWnd::OnBtnSoundOpenClick(int flag) {
    // The buttons pass 1; with another flag the handler leaves everything as it is.
    if (flag != 1 || !mSettingData) return;
    // This call takes the opposite of the setting, muted true for sound 0, while the music call
    // below takes the setting's own sense.
    engine::Audio::SetSoundMuted(true);
    mSettingData->sound = 0;
    if (auto* client = ClientManager::Instance()) client->SaveSettingData();
    sound.Show(false);
}
void SettingWnd::OnBtnSoundCloseClick(int flag) {
    if (flag != 1 || !mSettingData) return;
    engine::Audio::SetSoundMuted(false);
    mSettingData->sound = 1;
    if (auto* client = ClientManager::Instance()) client->SaveSettingData();
    sound.Show(true);
}

void SettingWnd::OnBtnMusicOpenClick(int flag) {
    if (flag != 1 || !mSettingData) return;
    engine::Audio::SetMusicEnabled(false);
    mSettingData->music = 0;
    if (auto* client = ClientManager::Instance()) client->SaveSettingData();
    music.Show(false);
}
void SettingWnd::OnBtnMusicCloseClick(int flag) {
    if (flag != 1 || !mSettingData) return;
    engine::Audio::SetMusicEnabled(true);
    mSettingData->music = 1;
    if (auto* client = ClientManager::Instance()) client->SaveSettingData();
    music.Show(true);
}

// The draw mode and the left hand go through the client's setters and not through mSettingData, so
// these four handlers do not need the record that OnShow fetched.
void SettingWnd::OnBtn3CardOpenClick(int flag) {
    if (flag != 1) return;
    if (auto* client = ClientManager::Instance()) client->SetDraw3Data(0);
    draw3.Show(false);
}
void SettingWnd::OnBtn3CardCloseClick(int flag) {
    if (flag != 1) return;
    if (auto* client = ClientManager::Instance()) client->SetDraw3Data(1);
    draw3.Show(true);
}

void SettingWnd::OnBtnLeftHandOpenClick(int flag) {
    if (flag != 1) return;
    if (auto* client = ClientManager::Instance()) client->SetLeftHandData(0);
    leftHand.Show(false);
}
void SettingWnd::OnBtnLeftHandCloseClick(int flag) {
    if (flag != 1) return;
    if (auto* client = ClientManager::Instance()) client->SetLeftHandData(1);
    leftHand.Show(true);
}

// The value is stored and the buttons are swapped first. Only a deal being played is told as well,
// since there is no hint timer to switch on the home screen.
void SettingWnd::OnBtnAutoGuideOpenClick(int flag) {
    if (flag != 1) return;
    SetAutoGuide(0);
    if (InGame())
        if (auto* ctrl = SolitaireReefholm::GamePlayControl::instance) ctrl->SettingAutoHintSwitch(false);
    if (goSwitchEffect) goSwitchEffect->SetActive(false);
}
void SettingWnd::OnBtnAutoGuideCloseClick(int flag) {
    if (flag != 1) return;
    SetAutoGuide(1);
    if (InGame())
        if (auto* ctrl = SolitaireReefholm::GamePlayControl::instance) ctrl->SettingAutoHintSwitch(true);
    if (goSwitchEffect) goSwitchEffect->SetActive(false);
}

// Serves both the filling of the panel and the two handlers, so btnSwitch may equal what is
// already stored.
void SettingWnd::SetAutoGuide(int btnSwitch) {
    if (auto* client = ClientManager::Instance()) {
        client->SettingData().autoGuide = btnSwitch;
        client->SaveSettingData();
    }
    autoGuide.Show(btnSwitch == 1);
}

// --- the statistics panel ---

void SettingWnd::OpenBox1Panel() {
    if (Box) Box->SetActive(false);
    if (Box1) Box1->SetActive(true);
    // Each opening starts on the first tab, which also reads the figures afresh.
    OnSelectBtn(0);
}

void SettingWnd::CloseBox1Panel() {
    if (Box) Box->SetActive(true);
    if (Box1) Box1->SetActive(false);
}

void SettingWnd::OnSelectBtn(int index) {
    mSelectedTab = index;
    if (spliderImg) {
        // Stops a slide still under way, or two tweens would pull the highlight towards different
        // tabs.
        engine::Tweens::Kill(spliderImg);
        // The middle tab sits at x 0: with a spacing of 452, index 0 slides to -452, index 1 to 0
        // and index 2 to 452.
        engine::Tweens::LocalMoveX(spliderImg, index * kTabSpacing - kTabSpacing, 0.15f);
    }
    for (int i = 0; i < 3; ++i)
        if (btns[i])
            if (auto* label = btns[i]->gameObject()->GetComponentInChildren<engine::Text>())
                label->setColor(i == index ? engine::Color{1, 1, 1, 1}
                                           : engine::Color{0.16f, 0.22f, 0.36f, 1});
    RefreshBox1Panel(index);
}

// An index other than 1 or 2 gives the totals over all games.
SettingWnd::StatTexts SettingWnd::StatisticsOf(int index) {
    auto& total = TotalStats::Instance();
    const TotalStats::Stats stats = index == 1   ? total.GetDraw1Stats()
                                    : index == 2 ? total.GetDraw3Stats()
                                                 : total.GetTotalStats();
    // The braces fill StatTexts by position, so this order must stay that of its fields. They are
    // all strings, so the compiler would not notice two of them swapped.
    return {std::to_string(stats.gamePlayed),     std::to_string(stats.gameWon),
            std::to_string(stats.winningStreak),  stats.WinPercentage(),
            std::to_string(stats.bestMoves),      stats.BestTime(),
            std::to_string(stats.cumulativeScore)};
}

void SettingWnd::RefreshBox1Panel(int index) {
    const StatTexts t = StatisticsOf(index);
    SetText(txtGamesPlayed, t.gamesPlayed);
    SetText(txtGamesWon, t.gamesWon);
    SetText(txtWinningStreak, t.winningStreak);
    SetText(txtWinRate, t.winRate);
    SetText(txtBestMoves, t.bestMoves);
    SetText(txtBestTime, t.bestTime);
    SetText(txtCumulativeScore, t.cumulativeScore);
}
