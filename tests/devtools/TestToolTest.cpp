// The developer panel over the player's records: its labels, its number tools and what they
// refuse, the chests, the clear with its confirmation, and the daily-challenge view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "devtools/DebugAids.h"
#include "devtools/TestDailyChallengeWnd.h"
#include "devtools/TestToolManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "solitaire/SolvableData.h"
#include "tests/common/GameTest.h"
#include "tests/common/ShotSupport.h"

namespace {

using engine::PlayerPrefs;

// Drives the real managers through the panel's own objects, by path, so a renamed child breaks
// these tests as well. Each test that uses the panel calls Boot first; tools is null until then.
class TestToolTest : public GameTest {
protected:
    // 2027-04-15, noon.
    engine::ManualWallClock clock{1807790400};

    template <class T>
    void Run(engine::Task<T> task) {
        // Stops after 600 frames, so a task that never finishes fails the test instead of hanging
        // it.
        for (int i = 0; i < 600 && !task.IsDone(); ++i) engine::Engine::Get().StepFrames(1);
        ASSERT_TRUE(task.IsDone());
    }
    // Runs each Init to its end before starting the next, then shows the panel, which fills the
    // labels.
    void Boot() {
        Run(ClientManager::Instance()->Init());
        Run(DataManager::Instance()->Init());
        Run(TestToolManager::Instance()->Init());
        tools = TestToolManager::Instance();
        tools->show();
    }
    ::UserData& User() { return ClientManager::Instance()->UserData(); }
    // The path starts below the panel's root, and a path that matches nothing gives null.
    engine::GameObject* Part(const std::string& path) { return tools->panel()->FindChild(path); }
    std::string Label(const std::string& path) {
        auto* go = Part(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        // A missing part yields a text holding its path, so the comparison fails with a readable
        // message instead of a crash on a null pointer.
        return text ? text->text() : "<no " + path + ">";
    }
    void Press(const std::string& path) {
        auto* go = Part(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->Press();
    }
    // Types into a tool's field and presses the tool.
    void Use(const std::string& tool, const std::string& input) {
        // The tool's own object carries the button and its child InputField the text, so one name
        // is enough to reach both.
        auto* field = Part("Panel/" + tool + "/InputField");
        ASSERT_NE(field, nullptr) << tool;
        field->GetComponent<engine::InputField>()->setText(input);
        Press("Panel/" + tool);
    }
    // The record as PlayerPrefs holds it, not the live one from User(), so a change that was never
    // saved does not appear here.
    std::string Saved() { return PlayerPrefs::GetString(SaveDataDefine::UserData, ""); }

    TestToolManager* tools = nullptr;
};

// All inputs run against one player and the record is compared once at the end, so one that slips
// through shows there even if its message was right.
TEST_F(TestToolTest, ABadInputIsRefusedOnThePanelAndNothingIsSaved) {
    Boot();
    // Fixes the limits in the AddCoin messages: with 100 coins the allowed change is -100 to
    // 999999900, which keeps the total between 0 and 1000000000. The input -101 is just one below.
    User().Coin = 100;
    // Saved now so that the snapshot taken below already holds the 100 coins.
    ClientManager::Instance()->SaveUserData();
    // SolvableData is one instance for the whole process, so the list is emptied again at the end
    // for the tests that follow.
    SolitaireReefholm::SolvableData::Instance().levelOrder = {5, 9, 12};
    struct Case {
        const char* tool;
        const char* input;
        const char* says;
    };
    // Text that is not a number of the wanted kind gives "id error", and so does 99999999999,
    // which does not fit an int. A number that can be read but is out of bounds gets the range
    // message instead.
    const Case cases[] = {
        {"AddFish", "shark", "id error"},
        {"AddFish", "999", "id: 999  不存在！"},
        {"AddFish", "0", "id: 0  不存在！"},
        {"AddArchitecture", "7", "id: 7  不存在！"},
        {"AddArchitecture", "1e2", "id error"},
        {"AddExp", "0", "AddExp: 1 to 1000"},
        {"AddExp", "5000000", "AddExp: 1 to 1000"},
        {"AddCoin", "nan", "id error"},
        {"AddCoin", "inf", "id error"},
        {"AddCoin", "-101", "AddCoin: -100 to 999999900"},
        {"AddCoin", "2e9", "AddCoin: -100 to 999999900"},
        {"AddStar", "-1", "AddStar: 0 to 10000"},
        {"AddStar", "99999999999", "id error"},
        {"AddFishFood", "-3", "AddFishFood: 0 to 100000000"},
        {"AddDailyChallenge", "3", "id error"},
        {"AddDailyChallenge", "3,x", "id error"},
        {"AddDailyChallenge", "13,1", "AddDailyChallenge: month 1 to 12"},
        {"AddDailyChallenge", "2,29", "AddDailyChallenge: day 1 to 28"},
        {"AddDailyChallenge", "3,0", "AddDailyChallenge: day 1 to 31"},
        {"AddScene", "99", "id: 99  不存在！"},
        {"AddScene", "1", "AddScene: tank 1 is owned already"},
        {"SetOrder", "77", "id: 77  不存在！"},
        {"SetOrder", "", "id error"},
    };
    const std::string before = Saved();
    const size_t fish = ClientManager::Instance()->FishDataDict().size();
    const size_t decorations = ClientManager::Instance()->ArchitectureDataDict().size();
    const int order = DataStatistics::Instance()->roundOrder();
    for (const Case& c : cases) {
        Use(c.tool, c.input);
        EXPECT_EQ(tools->message(), c.says) << c.tool << " \"" << c.input << "\"";
        EXPECT_EQ(Label("Panel/txtMessage"), c.says);
    }
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(ClientManager::Instance()->FishDataDict().size(), fish);
    EXPECT_EQ(ClientManager::Instance()->ArchitectureDataDict().size(), decorations);
    EXPECT_EQ(DataStatistics::Instance()->roundOrder(), order);
    SolitaireReefholm::SolvableData::Instance().levelOrder.clear();
}

// Labels differ in when they follow a change: stars, tanks and restart items update at once, coins
// and fish food only at the next show.
TEST_F(TestToolTest, GoodInputsChangeThePlayerAndTheLabelsFollowTheirEvents) {
    Boot();
    EXPECT_EQ(Label("Panel/txtCoin"), "金币数：" + std::to_string(static_cast<int>(User().Coin)));
    EXPECT_EQ(Label("Panel/txtLevel"), "等级：1");
    EXPECT_EQ(Label("Panel/txtExp"), "经验值：0");
    EXPECT_EQ(Label("Panel/txtStar"), "星星数： 0");
    EXPECT_EQ(Label("Panel/txtFishFood"), "鱼食： 0");
    EXPECT_EQ(Label("Panel/txtSceneIDs"), "场景,1");
    EXPECT_EQ(Label("Panel/txtRestartItem"), "") << "until the first change";
    // Kept to prove further down that the label still shows the old amount after the coins have
    // changed.
    const std::string coinLabel = Label("Panel/txtCoin");

    const double coins = User().Coin;
    Use("AddCoin", "-5");
    EXPECT_EQ(User().Coin, coins - 5);
    Use("AddCoin", "0");
    EXPECT_EQ(User().Coin, coins - 5);
    // A change of 0 is accepted, so no refusal is left on the panel.
    EXPECT_EQ(tools->message(), "");
    Use("AddFishFood", "4");
    EXPECT_EQ(User().FishFoodNum, 4);
    EXPECT_EQ(Label("Panel/txtCoin"), coinLabel) << "the coin and food labels follow only a show";
    EXPECT_EQ(Label("Panel/txtFishFood"), "鱼食： 0");

    Use("AddStar", "2");
    // The text set by the star event has a different prefix from the one set by show, which was
    // checked above.
    EXPECT_EQ(Label("Panel/txtStar"), "总星星数: 2");
    // Called on the manager and not through a tool, so the label can only have followed the event.
    ClientManager::Instance()->AddRestarItem(3);
    EXPECT_EQ(Label("Panel/txtRestartItem"), "复活道具数量： 3");
    Use("AddScene", "3");
    EXPECT_EQ(Label("Panel/txtSceneIDs"), "场景,1,3");
    Use("AddDailyChallenge", "3,15");
    EXPECT_TRUE(ClientManager::Instance()->CheckDailyChallenge(2027, 3, 15));
    // An empty field is valid here, while SetOrder refuses one. The kind is not fixed by the
    // input, so the test accepts 1 to 8.
    Use("AddFish", "");
    ASSERT_EQ(ClientManager::Instance()->FishDataDict().size(), 1u);
    const int kind = ClientManager::Instance()->FishDataDict().begin()->second.id;
    EXPECT_TRUE(kind >= 1 && kind <= 8) << kind;

    SolitaireReefholm::SolvableData::Instance().levelOrder = {5, 9, 12};
    Use("SetOrder", "9");
    // The tool takes a level id and stores its index: 9 stands at index 1 of {5, 9, 12}.
    EXPECT_EQ(DataStatistics::Instance()->roundOrder(), 1);
    EXPECT_EQ(DataStatistics::Instance()->lastPlayLevelId(), 9);
    SolitaireReefholm::SolvableData::Instance().levelOrder.clear();

    tools->show();
    EXPECT_EQ(Label("Panel/txtCoin"), "金币数：" + std::to_string(static_cast<int>(coins - 5)));
    EXPECT_EQ(Label("Panel/txtFishFood"), "鱼食： 4");
}

// The first chest needs 3 stars and the next one 5. Opening takes the stars, pays coins and food
// and moves on to the next chest, and nothing may be left unsaved after the press.
TEST_F(TestToolTest, TheStarChestOpensOnlyWhenFullAndPaysInOneSave) {
    Boot();
    auto* button = Part("Panel/btnStarBox")->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(Label("Panel/btnStarBox/Text"), "星星数：0/3");
    Use("AddStar", "3");
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(Label("Panel/btnStarBox/Text"), "开启星星宝箱");
    const double coins = User().Coin;
    Press("Panel/btnStarBox");
    EXPECT_EQ(User().Coin, coins + 80);
    EXPECT_EQ(User().FishFoodNum, 3);
    EXPECT_EQ(User().CurStar, 0);
    EXPECT_EQ(User().CurStarBoxID, 2);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(Label("Panel/btnStarBox/Text"), "星星数：0/5");

    // A chest past the table's rows: nothing to open, and the panel goes on.
    User().CurStarBoxID = 999;
    Use("AddStar", "50");
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(Label("Panel/btnStarBox/Text"), "星星数：50/-");
    Press("Panel/btnStarBox");
    EXPECT_EQ(User().CurStarBoxID, 999);
}

// Chests are opened from the front of the queue, so {2, 1} becomes {1} after the first press. The
// saved text is checked as well as the live list, since an opened chest left in the save could be
// opened again after a restart.
TEST_F(TestToolTest, AnOpenedLevelChestLeavesTheQueueInTheSave) {
    Boot();
    EXPECT_FALSE(Part("Panel/btnLevelBox")->activeSelf()) << "hidden while none is queued";
    User().LevelBoxIDs = {2, 1};
    ClientManager::Instance()->SaveUserData();
    // Needed because the queue was assigned directly; the button appears only when the panel is
    // refreshed.
    tools->show();
    EXPECT_TRUE(Part("Panel/btnLevelBox")->activeSelf());
    EXPECT_EQ(Label("Panel/btnLevelBox/Text"), "开启等级宝箱");
    Press("Panel/btnLevelBox");  // chest 2: decoration 101
    EXPECT_EQ(User().LevelBoxIDs, std::vector<int>{1});
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_NE(Saved().find("\"LevelBoxIDs\":[1]"), std::string::npos) << Saved();
    Press("Panel/btnLevelBox");  // chest 1 pays coins only, and is saved all the same
    EXPECT_TRUE(User().LevelBoxIDs.empty());
    EXPECT_NE(Saved().find("\"LevelBoxIDs\":[]"), std::string::npos) << Saved();
    EXPECT_FALSE(Part("Panel/btnLevelBox")->activeSelf());
}

TEST_F(TestToolTest, ClearingAsksFirstAndEmptiesTheStoreInOneSave) {
    Boot();
    // A key that is not the player's record, to show that clearing empties the whole store.
    PlayerPrefs::SetString("someRecord", "kept until cleared");
    Use("AddCoin", "500");
    // Leaves nothing pending beforehand, so the later check for pending changes speaks for the
    // clear alone.
    PlayerPrefs::Save();
    Press("Panel/btnClear");
    EXPECT_TRUE(Part("Confirm")->activeSelf());
    Press("Confirm/Center/btnNo");
    EXPECT_FALSE(Part("Confirm")->activeSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey("someRecord"));

    Press("Panel/btnClear");
    Press("Confirm/Center/btnYes");
    EXPECT_FALSE(Part("Confirm")->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_FALSE(PlayerPrefs::HasKey("someRecord"));
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveDataDefine::UserData));
    // The live player is reset too: the label shows the coins of a newly made UserData.
    EXPECT_EQ(Label("Panel/txtCoin"), "金币数：" + Helper::FloatText(::UserData().Coin));
}

TEST_F(TestToolTest, TheDailyChallengeViewCountsTheShownMonthsCups) {
    Boot();
    // Three cups in April, the month of the fixed clock and so the one shown first.
    for (const char* day : {"4,2", "4,9", "4,30"}) Use("AddDailyChallenge", day);
    Press("Panel/btnDailyChallenge");
    TestDailyChallengeWnd* wnd = tools->dailyChallengeWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->isShown());
    auto* amount = Part("TestChallengePanel/FlatCalendar/Footer/txtAmount")->GetComponent<engine::Text>();
    auto* bar = Part("TestChallengePanel/FlatCalendar/Footer/progressValue")->GetComponent<engine::Image>();
    auto* days = Part("TestChallengePanel/FlatCalendar/Footer/progressValue/imgIcon3/Text")
                     ->GetComponent<engine::Text>();
    EXPECT_EQ(amount->text(), "3");
    // Three cups over the 30 days of April give 0.1.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.1f);
    EXPECT_EQ(days->text(), "30");

    // The view updates the same objects, so the pointers taken above are read again after the
    // change of month.
    wnd->calendar()->evtListener_PreviousMonth();  // March: no cups
    EXPECT_EQ(amount->text(), "0");
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(days->text(), "31");

    Press("TestChallengePanel/btnClose");
    EXPECT_FALSE(wnd->isShown());
    Press("Panel/btnDailyChallenge");
    EXPECT_EQ(tools->dailyChallengeWnd(), wnd) << "shown again, not built again";
    EXPECT_TRUE(wnd->isShown());
}

TEST_F(TestToolTest, TheAdTestSwitchesAreSavedForTheNextStart) {
    // Has to come before Place, which fills the input field from the stored value.
    PlayerPrefs::SetString(DevToolkit::kTestDeviceHash, "earlier-id");
    DevToolkit* kit = DevToolkit::Place(nullptr);
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->tgForTest->isOn());
    EXPECT_EQ(kit->inputHash->text(), "earlier-id");
    kit->tgForTest->setIsOn(true);
    // A blank field must not wipe the stored id, as the check after the commit shows.
    kit->inputHash->setText("");
    kit->btnCommit->Press();
    EXPECT_EQ(PlayerPrefs::GetInt(DevToolkit::kTestAd, 0), 1);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(DevToolkit::kTestAdmobBidding, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString(DevToolkit::kTestDeviceHash, ""), "earlier-id");
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_FALSE(kit->gameObject()->activeSelf());

    // The commit hid the object, so it is made active again before the clear button is pressed.
    kit->gameObject()->SetActive(true);
    kit->btnClear->Press();
    EXPECT_FALSE(PlayerPrefs::HasKey(DevToolkit::kTestAd));
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(TestToolTest, TheFrameRateLabelShowsZeroUntilHalfASecondHasPassed) {
    auto* fps = engine::GameObject::Create("Fps")->AddComponent<ShowFPS>();
    // At about 60 frames a second, 20 frames are a third of a second, still short of the half
    // second; the next 20 bring it to two thirds.
    engine::Engine::Get().StepFrames(20);
    EXPECT_EQ(fps->LabelText(), "FPS:0.00");
    engine::Engine::Get().StepFrames(20);
    // Skips the four characters of "FPS:".
    const float rate = std::stof(fps->LabelText().substr(4));
    EXPECT_NEAR(rate, 60, 2) << fps->LabelText();
}

// The panel and the calendar view as a developer sees them.
class TestToolShots : public Shots<TestToolTest> {};

// The two cups give the calendar something to show, and the refused coin input puts a message on
// the panel before the first picture.
TEST_P(TestToolShots, ThePanelAndTheCalendarView) {
    Boot();
    Use("AddDailyChallenge", "4,2");
    Use("AddDailyChallenge", "4,9");
    Use("AddCoin", "nonsense");
    engine::Engine::Get().StepFrames(2);
    Shot("devtools_panel");
    Press("Panel/btnDailyChallenge");
    engine::Engine::Get().StepFrames(2);
    Shot("devtools_calendar");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TestToolShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             // Names each case by its size, such as 540x960. GoogleTest allows
                             // only letters, digits and underscores here, and the names must
                             // differ.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
