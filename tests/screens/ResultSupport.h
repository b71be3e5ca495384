#pragma once
// The result window's tests: the real start, headless, over saved records the case writes;
// a table one card from won, so a single tap wins it; presses through the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Composition.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/game/ResultWnd.h"
#include "sdk/core/RateController.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"
#include "solitaire/TableModel.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/common/StandInAds.h"
#include "tests/framework/FrameworkTest.h"

class ResultTest : public GameTest {
protected:
    // A player past the guide at level 4 with 15 of its 20 experience, 100 coins and 6 stars.
    static constexpr const char* kPlayer =
        R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":100.0,"Level":4,"Exp":15.0,"Star":6.0,"CurStar":6.0})";

    // Saved records of a player and its fish: (fish id, tank) pairs, tank -1 for a stored one.
    static void SavePlayer(std::vector<std::pair<int, int>> fish, const char* player = kPlayer) {
        engine::PlayerPrefs::SetString("UserData", player);
        std::string text = "{";
        for (size_t i = 0; i < fish.size(); ++i) {
            const std::string uid = std::to_string(1'700'000'000 + i);
            text += (i ? "," : "") + ("\"" + uid + "\":{\"uid\":\"" + uid + "\",\"id\":" +
                                      std::to_string(fish[i].first) + ",\"hunger\":10,\"eatTime\":\"" + uid +
                                      "\",\"name\":\"\",\"sceneID\":" + std::to_string(fish[i].second) + "}");
        }
        engine::PlayerPrefs::SetString("FishData", text + "}");
    }

    // A saved table one card from won: every card home but the king of spades, on the waste.
    static void SaveTableOneCardFromWon() {
        using namespace SolitaireReefholm;
        TableModel t;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= (suit == 0 ? 12 : 13); ++rank)
                t.piles[siteIndex + suit].push_back({suit, rank, true});
        t.piles[drawIndex].push_back({0, 13, true});
        for (int p = 0; p < pileCount; ++p)
            if (p != emptyIndex)
                engine::PlayerPrefs::SetString("SaveHistory_" + TableModel::PileKey(p),
                                               t.PileToJsonString(p));
        Stats played;
        played.score = 480;
        played.moves = 131;
        engine::PlayerPrefs::SetString("Stats", played.ToJsonString());
        engine::PlayerPrefs::SetString("SaveHistory_DateTime", "12/27/2026");
        engine::PlayerPrefs::SetString("SaveHistory_Level", "1");
        engine::PlayerPrefs::Save();
    }

    static bool Boot() {
        ScheduleManager* boot = testboot::Run();
        return boot && boot->inited();
    }
    // A new run over what the last one saved.
    static bool Restart() {
        engine::PlayerPrefs::Save();
        EndGameRun();
        Fresh();
        return Boot();
    }

    static bool Shown(eUi ui) { return UIManager::Instance()->SetWnd(ui) != nullptr; }
    static ResultWnd* Result() { return UIManager::Instance()->GetWnd<ResultWnd>(eUi_resultWnd); }
    static ClientManager& Client() { return *ClientManager::Instance(); }

    // Steps frames until done answers true; false after limit frames.
    static bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Clicks a button through the pointer, where it is drawn.
    static void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vec3 at = button->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
    }
    static engine::Button* ResultButton(const char* name) {
        engine::GameObject* go = nullptr;
        for (engine::Button* b : Result()->gameObject()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) go = b->gameObject();
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }

    // Opens the card table on the saved table and plays its last card with a tap.
    static bool WinTheSavedTable() {
        auto* ui = UIManager::Instance();
        ui->HideWnd(eUi_mainWnd);
        ui->HideWnd(eUi_topInfoWnd);
        ui->ShowWnd(eUi_gameWnd);
        using SolitaireReefholm::GamePlayControl;
        if (!FramesUntil([] { return GamePlayControl::instance && GamePlayControl::instance->IsSettled(); }))
            return Fail("the table did not settle");
        Frames(30);  // the cards reach their places
        auto* waste = SolitaireReefholm::MoveRule::Instance().Get(SolitaireReefholm::drawIndex);
        if (!waste || !waste->GetTopCard()) return Fail("no card on the waste");
        const engine::Vec3 at = waste->GetTopCard()->GetPosition();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
        return FramesUntil([] { return GamePlayControl::instance->model.IsWon(); }, 120) || Fail("not won");
    }
    static bool Fail(const char* why) {
        ADD_FAILURE() << why;
        return false;
    }
};
