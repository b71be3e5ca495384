// The main road, headless, through the pointer as a player walks it: the first start, the
// greeting, the first catalogue deal won by the solver's line, the celebration, the result
// window's collect, home with the next level and its fish, and Play into the next deal. The
// records at the end are those the tables give.
#include "data/GuideManager.h"
#include "engine/ui/Text.h"
#include "platform/CallLog.h"
#include "screens/game/GameWnd.h"
#include "screens/game/ResultAnimManager.h"
#include "screens/game/TopInfoWnd.h"
#include "tests/screens/ResultSupport.h"
#include "tests/screens/RoadSupport.h"

namespace {

using road::SettledTable;
using road::WinBySolver;
using SolitaireReefholm::GamePlayControl;

class MainRoadTest : public ResultTest {
protected:
    // Clicks the button under a window whose label reads label.
    static bool Press(eUi ui, const std::string& label) {
        WndBase* wnd = UIManager::Instance()->SetWnd(ui);
        if (!wnd) return false;
        for (engine::Button* button : wnd->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            auto* text = button->gameObject()->GetComponentInChildren<engine::Text>();
            if (!text || text->text() != label) continue;
            Click(button);
            return true;
        }
        return false;
    }
};

TEST_F(MainRoadTest, MainRoad_first_start_to_a_won_deal_its_collected_reward_and_home_with_the_next_level) {
    ASSERT_TRUE(Boot());
    ClientManager& client = Client();
    DataManager& data = *DataManager::Instance();
    const MiscInfo& misc = data.GetMiscInfo();
    const double startCoins = client.UserData().Coin;
    EXPECT_EQ(startCoins, misc.StartCoins);
    ASSERT_EQ(client.UserData().Level, 1);

    // The greeting asks once; its answer opens the first deal.
    ASSERT_TRUE(Shown(eUi_newOldWnd));
    ASSERT_TRUE(Press(eUi_newOldWnd, "New player"));
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_gameWnd); }));
    const int firstLevel = GamePlayControl::instance ? SettledTable()->currentLevelId : 0;
    WinBySolver(client.SettingData().draw3 == 1);
    const int fishCoins = [&] {
        int sum = 0;
        for (int id : ResultReward::SelectFish()) sum += ResultReward::FishCoins(id);
        return sum;
    }();

    // The celebration: the display's strips go and the cards race round the path.
    ASSERT_TRUE(FramesUntil([] {
        GameWnd* game = GameWnd::Get();
        if (!game || !game->topGo || game->topGo->activeSelf()) return false;
        int moving = 0;
        for (const auto& [key, card] : ResultAnimManager::Instance()->CardDict())
            moving += engine::Tweens::IsTweening(card->transform());
        return moving > 30;
    })) << "no celebration";
    EXPECT_FALSE(Shown(eUi_resultWnd));
    // It hands over to the result window, which counts and wakes its buttons.
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }, 3600));
    EXPECT_EQ(Result()->CurScore(), misc.winAddCoin + fishCoins);
    {
        // What the event analytics heard of the won deal, in the catalogue's order.
        std::vector<std::string> heard;
        for (const auto& c : platform::CallLog::Of("event_analytics", "Track")) {
            const std::string name = c.args["name"];
            if (name == "funnel_new_player") {
                const std::string step = c.args["properties"]["funnel_key"];
                if (step.rfind("level1_cardflip_", 0) != 0) heard.push_back(step);
            } else if (name != "item_hint_used") {
                heard.push_back(name);
            }
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"loading_finish", "usergroup_click", "game_start",
                                                   "auto_complete", "game_win", "game_finish",
                                                   "celebration_anim_play", "victory_popup"}));
    }
    Click(ResultButton("btnAck"));
    ASSERT_TRUE(FramesUntil([] { return !Shown(eUi_resultWnd) && FlyItem::ActiveFlights() == 0; }));
    Frames(120);

    // Home, one level up, paid what the tables give.
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
    const LevelInfo* first = data.GetLevelInfo(1);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(misc.winAddExp, first->needExp) << "the first win is meant to raise the level";
    EXPECT_EQ(client.UserData().Level, 2);
    EXPECT_EQ(client.UserData().Exp, misc.winAddExp - first->needExp);
    EXPECT_EQ(client.UserData().Coin, startCoins + misc.winAddCoin + fishCoins);
    EXPECT_EQ(client.UserData().Star, 1);
    EXPECT_FALSE(ResultReward::Pending());

    // The second level brings a fish: its popup, then the guide to the shop's first fish, free.
    road::AcknowledgeFishPopup();
    road::FollowTheFishGuide();
    auto* top = UIManager::Instance()->GetWnd<TopInfoWnd>(eUi_topInfoWnd);
    engine::GameObject* buy = UIManager::Instance()
                                  ->SetWnd(eUi_fishDisplayWnd)
                                  ->gameObject()
                                  ->FindChild("Content/Center/Box/OtherGroup/BtnGroup/BtnBuy2");
    ASSERT_NE(buy, nullptr);
    Click(buy->GetComponent<engine::Button>());
    ASSERT_TRUE(FramesUntil(
        [] { return GuideManager::Instance()->GetCurStep() == GuideManager::Step::BuyFishFinish; }));
    EXPECT_EQ(client.UserData().Coin, startCoins + misc.winAddCoin + fishCoins) << "the guide's fish is free";
    ASSERT_TRUE(FramesUntil([] { return !Shown(eUi_fishDisplayWnd); }));
    Frames(60);

    // The fish leads home, where Play, the top bar's home tab, deals the next catalogue level.
    EXPECT_TRUE(top->IsMainWnd);
    ASSERT_TRUE(Shown(eUi_mainWnd));
    ASSERT_TRUE(Press(eUi_topInfoWnd, "Play"));
    ASSERT_TRUE(FramesUntil([&] {
        auto* next = GamePlayControl::instance;
        return next && next->IsSettled() && next->currentLevelId != firstLevel;
    })) << "the next level is dealt";
    EXPECT_FALSE(GamePlayControl::instance->model.IsWon());

    // A second start finds the same records: nothing is paid twice.
    const UserData paid = client.UserData();
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Client().UserData().Coin, paid.Coin);
    EXPECT_EQ(Client().UserData().Level, paid.Level);
    EXPECT_EQ(Client().UserData().Star, paid.Star);
}

}  // namespace
