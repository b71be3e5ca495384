/*
 * Builds a playable card table without the game's own window around it. OpenDevTable installs the
 * services, lays out felt, table, score line, notice and buttons under one canvas, then adds a
 * host component carrying the level number. The host's Start does the dealing, after the scene has
 * been put together, and links the app's pause and quit notices to the game's pause event.
 */
#include "devtools/DevTable.h"

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "screens/game/CardTableServices.h"
#include "screens/game/GameBar.h"
#include "solitaire/CardTable.h"
#include "solitaire/GamePlayControl.h"

namespace devtools {

namespace {

// Keeps the table's listeners for the run: a pause or a quit of the app saves the deal.
class DevTableHost : public engine::Component {
public:
    // Assigned after AddComponent, which is early enough because its first reader is Start.
    int level = 1;

protected:
    void Start() override {
        auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
        if (!ctrl) return;
        // Only going into pause broadcasts; the notice for resuming, with paused false, does
        // nothing.
        mPause = engine::Application::pauseNotice().Add([](bool paused) {
            if (paused) Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
        });
        mQuit = engine::Application::quittingNotice().Add(
            [] { Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME); });
        // The saved deal of this level comes back; any other level is dealt afresh.
        const std::string saved =
            engine::PlayerPrefs::GetString(SolitaireReefholm::GamePlayControl::levelKey, "");
        // The saved level is compared as text: with "5" saved, level 5 is loaded and level 7 is
        // dealt. With no save the text is empty and matches no number. A LoadGame that returns
        // false also falls through to a fresh deal.
        if (saved == std::to_string(level) && ctrl->LoadGame()) return;
        ctrl->DevStartLevel(level);
    }

private:
    engine::ListenerToken mPause, mQuit;
};

}  // namespace

bool OpenDevTable(int level) {
#ifdef TIDEMOOR_DEV_TOOLS
    // The services and both singletons are requested before the parts of the table are built.
    GameScreens::InstallCardTableServices();
    DataStatistics::Instance();
    ClientManager::Instance();

    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    canvas->AddComponent<engine::Canvas>();
    GameScreens::BuildFelt(canvas);
    SolitaireReefholm::BuildCardTable(canvas, true);
    GameScreens::BuildScoreLine(canvas);
    GameScreens::BuildNoMoreMoveNotice(canvas);
    GameScreens::BuildButtonBar(canvas, {{"Undo", GameScreens::OnBtnUndoClick},
                                         {"Hint", GameScreens::OnBtnHintClick},
                                         {"Wand", GameScreens::OnBtnMagicClick},
                                         {"Retry", GameScreens::OnBtnRetryClick},
                                         {"New", GameScreens::OnBtnNewClick}});
    auto* host = engine::GameObject::Create("DevTable")->AddComponent<DevTableHost>();
    host->level = level;
    engine::Log::Info("developer table: level " + std::to_string(level));
    return true;
#else
    (void)level;
    return false;
#endif
}

}  // namespace devtools
