// The tank's edit panel: a tapped fish on the home screen opens it with the fish's buttons,
// a decoration gets its own, the hold buttons step while held, and the panel never acts on
// an object that has left the tank.
#include "aquarium/FishBase.h"
#include "aquarium/Thing.h"
#include "data/ClientManager.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/game/TouchFishUIPanel.h"
#include "tests/screens/SettingsFixture.h"

namespace {

// A decoration as the panel sees it: it counts what it is asked.
class CountingDecoration : public Thing, public ITouch {
public:
    ThingType type() const override { return ThingType::architecture; }
    void OnBigBtnUp() override { ++bigUp; }
    void OnSmallBtnUp() override { ++smallUp; }
    void OnChangeName() override {}
    void OnBigBtnDown() override { ++bigDown; }
    void OnSmallBtnDown() override { ++smallDown; }
    void OnOutScene() override {}
    void OnSell() override {}
    void OnInversion() override { ++flips; }
    eTouchType GetTouchType() override { return eTouchType::normalArchitecture; }
    int bigUp = 0, smallUp = 0, bigDown = 0, smallDown = 0, flips = 0;
};

class FishPanelTest : public SettingsFixture {
protected:
    void BootWithFish() {
        engine::PlayerPrefs::SetString("UserData", kHomePlayer);
        engine::PlayerPrefs::SetString(
            "FishData",
            R"({"1700000001":{"uid":"1700000001","id":4,"hunger":10,"eatTime":"1700000001","name":"a","sceneID":1},)"
            R"("1700000002":{"uid":"1700000002","id":5,"hunger":10,"eatTime":"1700000002","name":"b","sceneID":1}})");
        Boot();
        ASSERT_TRUE(Shown(eUi_mainWnd));
        auto* canvas = engine::Scene::Current().FindComponent<FishCanvas>();
        ASSERT_NE(canvas, nullptr);
        panel = canvas->touchFishUIPanel();
        ASSERT_NE(panel, nullptr);
    }
    static FishBase* SomeFish() {
        return FishBase::fishDict.empty() ? nullptr : FishBase::fishDict.begin()->second;
    }
    // Which of rename, take out, sell, flip, grow, shrink the panel shows.
    std::vector<bool> Buttons() const {
        std::vector<bool> shown;
        for (engine::Component* c : std::initializer_list<engine::Component*>{
                 panel->mBtnChangeName, panel->mBtnOutScene, panel->mBtnSell, panel->mBtnInversion,
                 panel->mBtnBig, panel->mBtnSmall})
            shown.push_back(c->gameObject()->activeSelf());
        return shown;
    }
    TouchFishUIPanel* panel = nullptr;
};

TEST_F(FishPanelTest, a_tapped_fish_opens_its_panel_and_a_decoration_its_own) {
    Shoot();
    BootWithFish();
    FishBase* fish = SomeFish();
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(panel->IsOpen());
    const engine::Vec2 at = fish->GetCurUIScreenPos({0, 0});
    engine::Input::ClickAtCanvas(at);
    Frames(1);
    ASSERT_TRUE(panel->IsOpen()) << "tapped at " << at.x << ", " << at.y;
    EXPECT_EQ(panel->touch(), static_cast<ITouch*>(fish));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, false, false, false}));
    Shot("fish-panel");

    auto* deco = Thing::Create<CountingDecoration>();
    ASSERT_TRUE(deco->Init({0, -1, 2}));
    ITouch::panelRequests().Raise(*deco);
    Frames(1);  // the panel lays out its buttons
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, true, true, true}));
    // Held for five frames, grown once a frame; let go, its size is kept once.
    PressObject(panel->mBtnInversion->gameObject(), 1);
    const engine::Vec3 big = panel->mBtnBig->transform()->position();
    engine::Input::PointerDownAtCanvas({big.x, big.y});
    Frames(5);
    engine::Input::PointerUpAtCanvas({big.x, big.y});
    Frames(1);
    EXPECT_EQ(deco->bigDown, 5);
    EXPECT_EQ(deco->bigUp, 1);
    EXPECT_EQ(deco->smallDown, 0);
    EXPECT_EQ(deco->flips, 1);
    EXPECT_TRUE(panel->IsOpen()) << "flip and the hold buttons leave it open";

    // Back on a fish after the decoration: rename again, no flip, grow or shrink.
    ITouch::panelRequests().Raise(*fish);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(FishPanelTest, take_out_stores_the_fish_and_a_fish_gone_meanwhile_closes_the_panel) {
    BootWithFish();
    FishBase* fish = SomeFish();
    ASSERT_NE(fish, nullptr);
    const std::string uid = fish->fishData().uid;
    ITouch::panelRequests().Raise(*fish);
    PressObject(panel->mBtnOutScene->gameObject(), 2);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(ClientManager::Instance()->FishDataDict().at(uid).sceneID, -1);
    EXPECT_EQ(FishBase::fishDict.size(), 1u);

    // The other fish leaves the tank while its panel is up: the panel closes and acts on nothing.
    FishBase* other = SomeFish();
    ITouch::panelRequests().Raise(*other);
    other->OnDestroy();
    Frames(2);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(panel->touch(), nullptr);
}

TEST_F(FishPanelTest, a_tap_under_a_window_or_in_a_deal_only_plays) {
    BootWithFish();
    FishBase* fish = SomeFish();
    Ui().ShowWnd(eUi_settingWnd);  // it hides the home window while it is up
    Frames(2);
    ITouch::panelRequests().Raise(*fish);
    EXPECT_FALSE(panel->IsOpen());
    Ui().HideWnd(eUi_settingWnd);
    Frames(30);
    Ui().HideWnd(eUi_mainWnd);
    Ui().ShowWnd(eUi_gameWnd);
    Frames(2);
    ITouch::panelRequests().Raise(*fish);
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
