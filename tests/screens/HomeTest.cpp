// The home screen, the top bar and the loading screens, on the whole game booted headless:
// the counters show the saved records and the bar writes none, the chests and the feed button
// follow their rules, each pending purchase and each unlocked fish gets its window in turn,
// and Play leaves for the card table. HomeShots checks what its pictures show and writes them
// when TIDEMOOR_SHOTS names a folder:  TIDEMOOR_SHOTS=/tmp/shots build/dev/screens_tests
// --gtest_filter='HomeShots*'
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/FishBase.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/MainWnd.h"
#include "screens/game/PurSucWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdSdk.h"
#include "services/DataOrder.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"
#include "tests/common/Consent.h"
#include "tests/common/GameTest.h"
#include "tests/common/ShotSupport.h"
#include "tests/framework/FrameworkTest.h"

namespace {

// A window that only records what it was shown with (the fish-unlock popup).
class RecordingWnd : public WndBase {
public:
    std::vector<std::string> shownWith;

protected:
    void OnShow(const std::vector<std::any>& params) override {
        std::string s;
        if (!params.empty()) {
            if (const auto* t = std::any_cast<std::string>(&params[0])) s = *t;
            if (const auto* i = std::any_cast<int>(&params[0])) s = std::to_string(*i);
        }
        shownWith.push_back(s);
    }
};
class UnlockWnd : public RecordingWnd {};

std::string Player(const std::string& extra) {
    return R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0)" + extra + "}";
}

class HomeTest : public GameTest {
protected:
    // The game as it starts, with windows of its own for the popups a case watches.
    void Boot(bool fakePopups = false) {
        engine::PlayerPrefs::Save();
        app::BuildFirstScene(app::Options{});
        if (fakePopups) {
            engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
            ASSERT_NE(canvas, nullptr);
            engine::GameObject* go = engine::GameObject::Create("UnlockWnd", canvas);
            go->AddComponent<engine::RectTransform>();
            go->SetActive(false);
            go->AddComponent<UnlockWnd>();
            UIManager::RegisterWndClass<UnlockWnd>(eUi_levelUpTipsWnd);
        }
        auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
        ASSERT_NE(boot, nullptr);
        for (int i = 0; i < 600 && !boot->inited() && !boot->bootFailed(); ++i) Frames(1);
        ASSERT_TRUE(boot->inited());
        Frames(120);  // the loading screen hands over
        consent::Answer();
    }
    static UIManager& Ui() { return *UIManager::Instance(); }
    static MainWnd& Home() { return *Ui().GetWnd<MainWnd>(eUi_mainWnd); }
    static TopInfoWnd& Top() { return *Ui().GetWnd<TopInfoWnd>(eUi_topInfoWnd); }
    static ClientManager& Client() { return *ClientManager::Instance(); }
    static bool Shown(eUi ui) { return Ui().SetWnd(ui) != nullptr; }
    static bool Active(const engine::Object* o) {
        auto* c = dynamic_cast<const engine::Component*>(o);
        return c && c->gameObject()->activeInHierarchy();
    }
    template <class T>
    static bool Active(const engine::Handle<T>& h) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return h.get() && h->activeInHierarchy();
        else
            return Active(h.get());
    }
    // A press where the control is drawn, through the pointer.
    static void Press(const engine::Component* c) {
        ASSERT_NE(c, nullptr);
        const engine::Vec3 at = c->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
    }
    template <class T>
    static std::vector<std::string>& ShownWith(eUi ui) {
        return Ui().GetWnd<T>(ui)->shownWith;
    }
};

TEST_F(HomeTest, TheTopBarShowsTheRecordsAndNeverWritesThem) {
    // Level 1 has no row before it: the bar is empty whatever the experience. A level in the
    // middle fills by its share; past the last row the bar reads Max at the last level.
    engine::PlayerPrefs::SetString("UserData", Player(R"(,"Coin":1234.7,"Level":1,"Exp":4)"));
    Boot();
    ASSERT_TRUE(Shown(eUi_topInfoWnd));
    TopInfoWnd& top = Top();
    EXPECT_EQ(top.txtCoin->text(), "1234");
    EXPECT_EQ(top.txtLevel->text(), "1");
    const double need1 = DataManager::Instance()->GetLevelInfo(1)->needExp;
    EXPECT_EQ(top.txtExp->text(), "4/" + std::to_string(static_cast<int>(need1)));
    EXPECT_FLOAT_EQ(top.progressValue->sizeDelta().x, 0);

    const auto rows = DataManager::Instance()->GetLevelAllInfo();
    const int lastLevel = rows.back()->level;
    struct Case {
        int level;
        double exp;
        std::string text, level_text;
        float fill;
    };
    const LevelInfo* mid = DataManager::Instance()->GetLevelInfo(3);
    const Case cases[] = {
        {3, 7, "7/" + std::to_string(static_cast<int>(mid->needExp)), "3",
         static_cast<float>(7 / mid->needExp * TopInfoWnd::kExpFillWidth)},
        {lastLevel + 1, 9, "Max", std::to_string(lastLevel), TopInfoWnd::kExpFillWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Client().UserData().Level = c.level;
        Client().UserData().Exp = c.exp;
        const std::string saved = engine::PlayerPrefs::GetString("UserData", "");
        Ui().HideWnd(eUi_topInfoWnd);
        Frames(30);
        Ui().ShowWnd(eUi_topInfoWnd);
        EXPECT_EQ(top.txtExp->text(), c.text);
        EXPECT_EQ(top.txtLevel->text(), c.level_text);
        EXPECT_NEAR(top.progressValue->sizeDelta().x, c.fill, 0.01);
        EXPECT_EQ(Client().UserData().Exp, c.exp) << "the bar only shows the record";
        EXPECT_EQ(engine::PlayerPrefs::GetString("UserData", ""), saved);
    }
}

TEST_F(HomeTest, CountersFollowTheRecordAfterEveryChange) {
    engine::PlayerPrefs::SetString("UserData", Player(R"(,"Coin":500,"FishFoodNum":3)"));
    Boot();
    TopInfoWnd& top = Top();
    // A spend counts down over 0.3 s; a credit without a flight (a purchase) shows too.
    Client().AddCoin(-120);
    Frames(30);
    EXPECT_EQ(top.txtCoin->text(), "380");
    Client().AddCoin(1000);
    Frames(2);
    EXPECT_EQ(top.txtCoin->text(), "1380");
    // A credit with its flight reaches the same figure when the icons have landed.
    Client().AddCoin(40);
    FlyItem::FlyItemIcon(FlyItem::kCoin, 40, nullptr, false);
    for (int i = 0; i < 300 && FlyItem::ActiveFlights() > 0; ++i) Frames(1);
    Frames(60);
    EXPECT_EQ(top.txtCoin->text(), "1420");
    // Food: a feed's decrease at once, a grant without a flight at the next frame.
    Client().AddFishFood(-1);
    EXPECT_EQ(Home().txtFeedNum->text(), "2");
    Client().AddFishFood(10);
    Frames(2);
    EXPECT_EQ(Home().txtFeedNum->text(), "12");
}

TEST_F(HomeTest, TheStarChestFollowsItsStarsAndItsDailyLimit) {
    // 22:00 local: the limit resets at 04:00, six hours on; before 04:00 the hours run past 24.
    const int64_t day = 1767225600;  // 2026-01-01 00:00 UTC
    engine::WallClock::SetForTest([&] { return (day + 22 * 3600) * 1000; }, 0);
    engine::PlayerPrefs::SetString("UserData", Player(R"(,"CurStar":2,"CurStarBoxID":1)"));
    Boot();
    MainWnd& home = Home();
    const int need = DataManager::Instance()->GetStarBoxInfo(1)->needStar;
    ASSERT_GT(need, 2);
    EXPECT_TRUE(Active(home.btnStarBoxClose));
    EXPECT_FALSE(Active(home.btnStarBoxOpen));
    EXPECT_EQ(home.txtStar->text(), "2/" + std::to_string(need));
    EXPECT_NEAR(home.progressStar->sizeDelta().x, 2.0 / need * MainWnd::kStarFillWidth, 0.01);

    Client().AddStar(need - 2);
    EXPECT_TRUE(Active(home.btnStarBoxOpen));
    EXPECT_FALSE(Active(home.btnStarBoxClose));
    EXPECT_FLOAT_EQ(home.progressStar->sizeDelta().x, MainWnd::kStarFillWidth);

    Client().StarBoxLimitData().num = DataManager::Instance()->GetMiscInfo().starLimitNum;
    home.RefreshStarBox();
    Frames(1);
    EXPECT_TRUE(Active(home.StarBoxLockGo));
    EXPECT_FALSE(Active(home.btnStarBoxOpen));
    EXPECT_FALSE(Active(home.btnStarBoxClose));
    EXPECT_EQ(home.txtStarBoxLockTime->text(), "06:00:00");
    engine::WallClock::SetForTest([&] { return (day + 86400 + 3600 + 1800) * 1000; }, 0);
    Frames(1);
    EXPECT_EQ(home.txtStarBoxLockTime->text(), "26:30:00");
}

// Stepped as a resting window is, only when the engine asks for a frame: the star chest's
// lock counts down second by second, and the play finger comes up 1.5 s after home shows.
// Nothing else may wake the rests, or a countdown that forgets its wake would pass: the ads
// wait for their settings in steps of 0.1 s and then read their catalogue (the first seconds
// of a start), and the water's light and ripples move on every few frames, so the case waits
// for the one and stills the other.
TEST_F(HomeTest, TheHomeScreensTimersWakeARestingWindow) {
    const int64_t day = 1767225600;  // 2026-01-01 00:00 UTC
    int64_t nowMs = (day + 22 * 3600) * 1000;
    engine::WallClock::SetForTest([&] { return nowMs; }, 0);
    const auto clock = [&](double dt) { nowMs += static_cast<int64_t>(dt * 1000 + 0.5); };
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":2,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"CurStarBoxID":1})");
    Boot();
    MainWnd& home = Home();
    for (auto* water : engine::Scene::Current().FindComponents<WaterCauticsPostEffect>())
        water->setEnabled(false);
    for (auto* water : engine::Scene::Current().FindComponents<DistortPostEffect>()) water->setEnabled(false);
    // The start-up's own work first: the ads' settings, then their catalogue read a frame an entry.
    auto settled = [] {
        const KelvaraSDK::AdSdk* ads = KelvaraSDK::AdSdk::Peek();
        return ads && ads->adConfig && ads->adConfig->isInit() &&
               engine::Engine::Get().SecondsUntilDue() >= 1;
    };
    for (int i = 0; i < 60 * 60 && !settled(); ++i) Frames(1);
    ASSERT_TRUE(settled()) << "the start-up still wakes the home screen";
    Client().StarBoxLimitData().num = DataManager::Instance()->GetMiscInfo().starLimitNum;
    home.RefreshStarBox();
    Frames(1);
    ASSERT_TRUE(Active(home.StarBoxLockGo));
    EXPECT_EQ(home.txtStarBoxLockTime->text(), "06:00:00");
    // Frames come only at the countdown's wake and the two that follow a new text.
    EXPECT_LE(Rest(1.5, clock), 5) << "something else wakes the resting screen";
    EXPECT_EQ(home.txtStarBoxLockTime->text(), "05:59:59");
    EXPECT_LE(Rest(2.0, clock), 6) << "something else wakes the resting screen";
    EXPECT_EQ(home.txtStarBoxLockTime->text(), "05:59:57");
    // Past the guide's fish and before the first play, the finger points at Play.
    Top().OnBtnFishClick();
    Frames(30);
    Top().OnBtnHomeClick();
    Frames(1);
    EXPECT_FALSE(Active(Top().goGuideFinger));
    Rest(2.0, clock);
    EXPECT_TRUE(Active(Top().goGuideFinger));
}

TEST_F(HomeTest, FeedingUsesOneFoodPerFeedAndOnlyForAHungryFishOfThisTank) {
    const int64_t now = engine::WallClock::NowUnixSeconds();
    auto fish = [&](const char* uid, int hunger, int scene) {
        return std::string(R"(")") + uid + R"(":{"uid":")" + uid + R"(","id":4,"hunger":)" +
               std::to_string(hunger) + R"(,"eatTime":")" + std::to_string(now) +
               R"(","name":"a","sceneID":)" + std::to_string(scene) + "}";
    };
    engine::PlayerPrefs::SetString("UserData", Player(R"(,"FishFoodNum":2,"CurSceneID":1,"Coin":10)"));
    engine::PlayerPrefs::SetString("FishData",
                                   "{" + fish("1700000001", 10, 1) + "," + fish("1700000002", 1, 2) + "}");
    Boot();
    MainWnd& home = Home();
    ASSERT_TRUE(Active(home.btnFeed)) << "a fish lives in the tank";
    // The only hungry fish lives in another tank: nothing is used.
    Press(home.btnFeed.get());
    EXPECT_EQ(Client().UserData().FishFoodNum, 2);
    EXPECT_FALSE(home.isFeeding());

    Client().FishDataDict().begin()->second.hunger = 5;
    Press(home.btnFeed.get());
    Press(home.btnFeed.get());  // within the 3 s lock
    EXPECT_EQ(Client().UserData().FishFoodNum, 1);
    Frames(200);
    Client().FishDataDict().begin()->second.hunger = 5;
    Press(home.btnFeed.get());
    EXPECT_EQ(Client().UserData().FishFoodNum, 0);
    Frames(200);
    // Out of food: the bubble offers a pack; short of coins it opens the coin store instead.
    Press(home.btnFeed.get());
    ASSERT_TRUE(Active(home.feedTips));
    Client().AddCoin(1000);
    Press(home.btnFeedTips.get());
    EXPECT_EQ(Client().UserData().FishFoodNum, MainWnd::kFoodPack);
    EXPECT_EQ(Client().UserData().Coin, 1010 - DataManager::Instance()->GetMiscInfo().fishFoodPrice);
    EXPECT_FALSE(Active(home.feedTips));
    for (int i = 0; i < 600 && FlyItem::ActiveFlights() > 0; ++i) Frames(1);  // the food lands
    Client().AddFishFood(-MainWnd::kFoodPack);
    Client().AddCoin(-Client().UserData().Coin);
    Frames(200);
    Press(home.btnFeed.get());
    ASSERT_TRUE(Active(home.feedTips));
    Press(home.btnFeedTips.get());
    EXPECT_EQ(Client().UserData().FishFoodNum, 0);
    EXPECT_TRUE(Shown(eUi_coinShopWnd));
}

TEST_F(HomeTest, EveryPendingOrderGetsItsPurchaseWindowInTurn) {
    engine::PlayerPrefs::SetString("UserData", Player(""));
    engine::PlayerPrefs::SetString(
        "DataOrderSave", R"({"orderList":[{"orderId":"A","produceName":"tidemoor_coin_0001","status":2},)"
                         R"({"orderId":"B","produceName":"tidemoor_coin_0002","status":3},)"
                         R"({"orderId":"C","produceName":"tidemoor_coin_0003","status":2}]})");
    Boot();
    const DataManager& data = *DataManager::Instance();
    const double start = Client().UserData().Coin;
    // A, then C once A has closed; B was credited before.
    double paid = 0;
    for (const char* pack : {"tidemoor_coin_0001", "tidemoor_coin_0003"}) {
        SCOPED_TRACE(pack);
        for (int i = 0; i < 30 && !Shown(eUi_purSucWnd); ++i) Frames(1);
        ASSERT_TRUE(Shown(eUi_purSucWnd));
        auto& wnd = *Ui().GetWnd<PurSucWnd>(eUi_purSucWnd);
        EXPECT_EQ(wnd.coinNum(), data.GetCoinShopInfo(pack)->coinNum);
        paid += wnd.coinNum();
        wnd.OnBtnOkClick();
        Frames(60);
    }
    EXPECT_FALSE(Shown(eUi_purSucWnd)) << "each order once";
    EXPECT_EQ(Client().UserData().Coin, start + paid);
}

TEST_F(HomeTest, EveryFishALevelUpUnlocksGetsItsPopupInTurn) {
    // Two level-ups in one go, each unlocking a fish: both popups come, one after the other.
    std::vector<const LevelInfo*> withFish;
    engine::PlayerPrefs::SetString("UserData", Player(""));
    Boot(true);
    for (const LevelInfo* row : DataManager::Instance()->GetLevelAllInfo())
        for (size_t i = 0; i < row->unlockTypes.size(); ++i)
            if (row->level > 1 && row->unlockTypes[i] == eItemType_fish &&
                (withFish.empty() || withFish.back() != row))
                withFish.push_back(row);
    ASSERT_GE(withFish.size(), 2u);
    // From the level before the first, enough experience to reach the second.
    const int from = withFish[0]->level - 1;
    double exp = 0;
    for (int l = from; l < withFish[1]->level; ++l) exp += DataManager::Instance()->GetLevelInfo(l)->needExp;
    Client().UserData().Level = from;
    Client().UserData().Exp = 0;
    Client().AddExp(exp);
    ASSERT_EQ(Client().UserData().Level, withFish[1]->level);
    Frames(1);
    auto& shown = ShownWith<UnlockWnd>(eUi_levelUpTipsWnd);
    auto fishOf = [](const LevelInfo* row) {
        for (size_t i = 0; i < row->unlockTypes.size(); ++i)
            if (row->unlockTypes[i] == eItemType_fish) return std::to_string(row->unlockIDs[i]);
        return std::string();
    };
    ASSERT_EQ(shown, std::vector<std::string>{fishOf(withFish[0])});
    Ui().HideWnd(eUi_levelUpTipsWnd);
    Frames(2);
    EXPECT_EQ(shown, (std::vector<std::string>{fishOf(withFish[0]), fishOf(withFish[1])}));
}

TEST_F(HomeTest, PlayFromTheHomeTabLeavesForTheTableOnceAndOtherTabsComeBackHome) {
    engine::PlayerPrefs::SetString("UserData", Player(""));
    Boot();
    TopInfoWnd& top = Top();
    ASSERT_TRUE(top.IsMainWnd);
    // From the fish shop tab, home only comes back home.
    top.OnBtnFishClick();
    EXPECT_FALSE(top.IsMainWnd);
    Press(top.btnHome.get());
    EXPECT_TRUE(top.IsMainWnd);
    EXPECT_TRUE(Shown(eUi_mainWnd));
    // On home it is Play; a second press while the bar closes does nothing.
    engine::Input::ClickAtCanvas(
        {top.btnHome->transform()->position().x, top.btnHome->transform()->position().y});
    engine::Input::ClickAtCanvas(
        {top.btnHome->transform()->position().x, top.btnHome->transform()->position().y});
    Frames(1);
    EXPECT_TRUE(top.IsClosing());
    EXPECT_FALSE(Shown(eUi_mainWnd));
    for (int i = 0; i < 600 && !Shown(eUi_gameWnd); ++i) Frames(1);
    EXPECT_TRUE(Shown(eUi_gameWnd));
    EXPECT_FALSE(Shown(eUi_topInfoWnd));
}

TEST_F(HomeTest, TheBackKeyOnATabComesHomeAndOnHomeNeverPlays) {
    engine::PlayerPrefs::SetString("UserData", Player(""));
    Boot();
    TopInfoWnd& top = Top();
    auto backKey = [] {
        engine::Input::QueueKey(engine::Key::Escape, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Escape, false);
        Frames(60);
    };
    const std::pair<void (TopInfoWnd::*)(), eUi> tabs[] = {{&TopInfoWnd::OnBtnFishTankClick, eUi_sceneWnd},
                                                           {&TopInfoWnd::OnBtnFishClick, eUi_fishShopWnd}};
    for (auto [open, wnd] : tabs) {
        SCOPED_TRACE(static_cast<int>(wnd));
        (top.*open)();
        Frames(30);
        ASSERT_TRUE(Shown(wnd));
        backKey();
        EXPECT_FALSE(Shown(wnd));
        EXPECT_TRUE(top.IsMainWnd);
        EXPECT_TRUE(Shown(eUi_mainWnd));
    }
    backKey();
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_TRUE(Shown(eUi_topInfoWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
}

TEST(LoadingFitTest, ContentGrowsOnlyOnScreensNarrowerThanOneToTwo) {
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{1080, 2160, 1.0f}, Case{1080, 2400, 0.5f / 0.45f},
                          Case{1280, 720, 1.0f}})
        EXPECT_NEAR(LoadingWnd::FitScale(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h;
}

// ------------------------------------------------------------------ pictures

// The buy-fish guide's copy of the fish tab lies exactly over the tab at every window shape,
// with the finger's tip on the copy and its line inside its bubble.
TEST_F(HomeTest, TheBuyFishGuidesCopyLiesOverTheFishTabAtEveryWindowShape) {
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":1,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":0})");
    Boot();
    ASSERT_TRUE(Active(Top().GuidancePart));
    engine::GameObject* guide = Top().GuidancePart.get();
    auto* copy = guide->FindChild("btnGuidanceBuyFish")->GetComponent<engine::RectTransform>();
    auto* finger = guide->FindChild("Finger")->GetComponent<engine::RectTransform>();
    auto* tab = Top().btnFish->gameObject()->GetComponent<engine::RectTransform>();
    for (auto [w, h] : {std::pair{540, 960}, {1280, 720}, {1080, 2400}, {1600, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Frames(1);
        engine::Vec3 c[4], t[4], f[4];
        copy->GetWorldCorners(c);
        tab->GetWorldCorners(t);
        finger->GetWorldCorners(f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(c[i].x, t[i].x, 0.5f) << "corner " << i;
            EXPECT_NEAR(c[i].y, t[i].y, 0.5f) << "corner " << i;
        }
        const float tipX = (f[1].x + f[2].x) / 2, tipY = f[1].y;  // the fingertip: top middle
        EXPECT_TRUE(tipX > c[0].x && tipX < c[2].x && tipY > c[0].y && tipY < c[1].y)
            << "the finger is on the copy";
    }
    engine::Screen::SetSize(540, 960);
    auto* line = guide->FindChild("Tip/Text")->GetComponent<engine::Text>();
    EXPECT_LE(line->preferredHeight(),
              line->gameObject()->GetComponent<engine::RectTransform>()->rect().height);
}

using HomeShots = Shots<HomeTest>;

TEST_P(HomeShots, LoadingHomeAndTopBar) {
    const int64_t now = engine::WallClock::NowUnixSeconds();
    std::string fish = "{";
    for (int k = 0; k < 6; ++k) {
        const std::string uid = std::to_string(1700000000 + k);
        fish += (k ? "," : "") + std::string(R"(")") + uid + R"(":{"uid":")" + uid + R"(","id":)" +
                std::to_string(k + 1) + R"(,"hunger":6,"eatTime":")" + std::to_string(now) +
                R"(","name":"a","sceneID":1})";
    }
    engine::PlayerPrefs::SetString(
        "UserData",
        Player(R"(,"Coin":1250,"Level":7,"Exp":12,"CurStar":2,"FishFoodNum":8,"LevelBoxIDs":[6])"));
    engine::PlayerPrefs::SetString("FishData", fish + "}");
    engine::PlayerPrefs::Save();
    app::BuildFirstScene(app::Options{});
    Frames(20);
    Shot("loading");
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int i = 0; i < 600 && !boot->inited(); ++i) Frames(1);
    Frames(200);
    consent::Answer();
    Shot("home");
    ExpectOnPicture(Home().gameObject(), {"Content/StarBox", "Content/LevelBox", "Content/btnFeed"}, "home");
    ExpectOnPicture(Top().gameObject(), {"Content/Bottom/List", "Content/Top/RightList/Coin"}, "home");
    // Each tab of the bar, then back home.
    struct Tab {
        const char* name;
        void (TopInfoWnd::*open)();
        eUi wnd;
    };
    const Tab tabs[] = {{"tab-tanks", &TopInfoWnd::OnBtnFishTankClick, eUi_sceneWnd},
                        {"tab-fish", &TopInfoWnd::OnBtnFishClick, eUi_fishShopWnd},
                        {"tab-daily", &TopInfoWnd::OnBtnChallengeClick, eUi_empty},
                        {"tab-coins", &TopInfoWnd::OnBtnStoreClick, eUi_coinShopWnd}};
    for (const Tab& tab : tabs) {
        (Top().*tab.open)();
        Frames(60);
        Shot(tab.name);
        if (tab.wnd != eUi_empty)
            ExpectOnPicture(Ui().GetWnd(tab.wnd)->gameObject(), {"Content/Center"}, tab.name);
        if (!Top().IsMainWnd) Top().OnBtnHomeClick();
        Frames(60);
    }
}

TEST_P(HomeShots, TheBuyFishGuide) {
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":1,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":0})");
    Boot();
    Frames(60);
    Shot("guide-buy-fish");
    ExpectOnPicture(Top().GuidancePart.get(), {"btnGuidanceBuyFish", "Finger", "Tip/Text"}, "guide-buy-fish");
}

TEST_P(HomeShots, AnEmptyTankAndANewFishOnTheFishTab) {
    engine::PlayerPrefs::SetString("UserData", Player(R"(,"Coin":300,"Level":2,"FishFoodNum":3)"));
    Boot();
    Frames(60);
    Shot("home-empty-tank");
    Top().SetFishBubble(true, 1);
    Frames(60);
    Shot("new-fish-bubble");
    EXPECT_TRUE(OnPicture(Top().BubblePartFish.get()));
}

TEST_P(HomeShots, GreetingOverTheHomeTank) {
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int i = 0; i < 600 && !boot->inited(); ++i) Frames(1);
    Frames(200);
    ASSERT_TRUE(consent::Answer());
    EXPECT_TRUE(Shown(eUi_newOldWnd));
    Frames(60);  // the greeting opens once the question is answered
    Shot("greeting");
    ExpectOnPicture(Ui().GetWnd(eUi_newOldWnd)->gameObject(), {"Content/Box"}, "greeting");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
