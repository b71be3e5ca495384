/*
 * Fills a table of callbacks through which the card table reaches sound, windows, the result
 * animation, rewards, ads and analytics without including them itself, and installs it in the
 * table's seam. The callbacks look up their window or manager at each call, so they may be
 * installed before any window exists and keep working when one is closed or replaced. Where there
 * is no game window, they fall back to a simple substitute or do nothing.
 */
#include "screens/game/CardTableServices.h"

#include "engine/Audio.h"
#include "engine/TimedTasks.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"
#include "screens/game/GameBar.h"
#include "screens/game/GameWnd.h"
#include "screens/game/ResultAnimManager.h"
#include "screens/game/ResultReward.h"
#include "services/TAEvent.h"
#include "services/ads/InterstitalController.h"
#include "solitaire/TableServices.h"

namespace GameScreens {

void InstallCardTableServices() {
    using SolitaireReefholm::TableServices;
    TableServices s;
    s.playSound = [](const std::string& name) { engine::Audio::Play(name); };
    // Null when there is no window manager or no game window, so the caller must allow for that.
    s.gameWndNode = []() -> engine::GameObject* {
        UIManager* ui = UIManager::Instance();
        return ui && ui->gameWnd ? ui->gameWnd->gameObject() : nullptr;
    };
    // The developer table has no windows: a short notice on the table says so.
    s.showNoMoreMoveWnd = [] {
        if (GameWnd::Get())
            UIManager::Instance()->ShowWnd(eUi_noMoreMoveWnd);
        else
            ShowNoMoreMoveNotice();
    };
    // Both paths take over done; without a game window it runs after 1.5 seconds, and an empty one
    // is skipped.
    s.playHelpMagic = [](engine::Vec3 at, std::function<void()> done) {
        if (GameWnd* game = GameWnd::Get()) return game->PlayHelpMagic(at, std::move(done));
        // The developer table's wand holds as long as the game window's would.
        engine::TimedTasks::Delay(1.5, [done] {
            if (done) done();
        });
    };
    s.showMenuPart = [](bool show) {
        if (GameWnd* game = GameWnd::Get(); game && game->menuPart) game->menuPart->SetActive(show);
    };
    s.showTopAndBottom = [](bool show) {
        GameWnd* game = GameWnd::Get();
        if (!game) return;
        for (engine::GameObject* go : {game->topGo, game->bottomGo})
            if (go) go->SetActive(show);
    };
    s.resultAnimInit = [] {
        if (auto* anim = ResultAnimManager::Instance()) anim->Init();
    };
    s.testSetCardPos = [] {
        if (auto* anim = ResultAnimManager::Instance()) engine::TimedTasks::Run(anim->TestSetCardPos());
    };
    // The developer table has no result window to celebrate into: its won table stays.
    s.playResultAnim = [] {
        if (!GameWnd::Get()) return;
        if (auto* anim = ResultAnimManager::Instance()) anim->PlayResultAnim();
    };
    // The reward is worked out when the table reports the win, not at installation.
    s.recordWinReward = [] { ResultReward::Record(ResultReward::OfWin()); };
    s.waitForInterstitial = [](std::function<void()> done) {
        auto* ads = KelvaraGame::InterstitalController::Instance();
        // With no ad controller, done must still be called, or whatever the table does after the
        // ad would never happen.
        if (!ads) {
            if (done) done();
            return;
        }
        engine::TimedTasks::Run(ads->WaitForInterstitial(std::move(done)), {}, ads);
    };
    s.analytics = KelvaraGame::TAEvent::FromTable;
    SolitaireReefholm::TableSeam::Install(std::move(s));
}

}  // namespace GameScreens
