#include "screens/game/CardTableServices.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/TimedTasks.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"
#include "screens/game/GameBar.h"
#include "screens/game/ResultReward.h"
#include "solitaire/TableServices.h"

namespace GameScreens {

void InstallCardTableServices() {
    using SolitaireReefholm::TableServices;
    TableServices s;
    s.playSound = [](const std::string& name) { engine::Audio::Play(name); };
    s.gameWndNode = []() -> engine::GameObject* {
        UIManager* ui = UIManager::Instance();
        return ui && ui->gameWnd ? ui->gameWnd->gameObject() : nullptr;
    };
    // Until the no-more-moves window exists, a short notice on the table says so.
    s.showNoMoreMoveWnd = ShowNoMoreMoveNotice;
    // GameWnd::PlayHelpMagic with its scene's helpMagicAnimTimer of 1.5 s.
    s.playHelpMagic = [](engine::Vec3, std::function<void()> done) {
        engine::TimedTasks::Delay(1.5, [done] {
            if (done) done();
        });
    };
    // The game window's menu and bars come with the real game window; until then there is
    // nothing to hide or show.
    s.showMenuPart = [](bool) {};
    s.showTopAndBottom = [](bool) {};
    s.resultAnimInit = [] {};
    s.testSetCardPos = [] {};
    // ResultAnimManager::PlayResultAnim, until the celebration exists: the result window.
    s.playResultAnim = [] {
        if (UIManager* ui = UIManager::Peek()) ui->ShowWnd(eUi_resultWnd);
    };
    s.recordWinReward = [] { ResultReward::Record(ResultReward::OfWin()); };
    s.waitForInterstitial = [](std::function<void()> done) {
        engine::Log::Info("start interstitial");
        if (done) done();
    };
    s.analytics = [](const std::string& op, const std::string& a, const std::string& b) {
        engine::Log::Debug("[TAEvent] " + op + " " + a + " " + b);
    };
    SolitaireReefholm::TableSeam::Install(std::move(s));
}

}  // namespace GameScreens
