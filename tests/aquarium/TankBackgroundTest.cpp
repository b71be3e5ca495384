// The tank's background: the plane fitted to the screen's shape, the zoom to the card game and
// back with their hand-overs to the windows, a second zoom taking over from the first, and the
// tank switch that changes the picture and the contents only when the tank really changed.
#include "aquarium/ArchitectureBase.h"
#include "aquarium/BGCamera.h"
#include "aquarium/LoadSceneTexture.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"
#include "tests/aquarium/AquariumTest.h"
#include "tests/common/StandInWindows.h"

using engine::Vec3;

namespace {

// Follows the tank's background plane through its fit to the screen, its zooms and a change of
// tank. The fixture sets both zoom times to 1 s, so that the moments checked in the tests can be
// read as plain seconds, and adds one decoration whose alpha shows the fade. A zoom scales the
// plane and the decoration layer together and shows or hides windows shortly before it ends. The
// tank switch is started by an event, and the new tank is read from the user data.
class GameSideWnd : public WndBase {};
class HomeSideWnd : public WndBase {};
class BarWnd : public WndBase {};

class TankBackgroundTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        windows.Begin();
        windows.Place<GameSideWnd>(eUi_gameWnd);
        windows.Place<HomeSideWnd>(eUi_mainWnd);
        windows.Place<BarWnd>(eUi_topInfoWnd);
        ASSERT_TRUE(windows.Start());
        ui = windows.ui;
        bg = gc->bgCamera;
        ASSERT_NE(bg, nullptr);
        bg->startTimer = 1;
        bg->endTimer = 1;
        plane = bg->transform();
        layer = gc->architecturePart->transform();
        // A decoration the player acquired: the zoom fades it.
        ArchitectureInfo info;
        info.id = 103;
        info.view = "deco_1_castle";
        info.unlockLevel = 7;
        info.targetPos = {0, -4, 1};
        ArchitectureData record("0", 103);
        record.isInit = true;
        // The new decoration is appended to a shared list, so back() is the one made here. The
        // list is checked first because back() on an empty vector is undefined.
        Run(ArchitectureBase::CreateInstance(info, record));
        ASSERT_FALSE(ArchitectureBase::allList().empty());
        decoration = ArchitectureBase::allList().back()->spriteRenderer();
        ASSERT_NE(decoration, nullptr);
    }
    void TearDown() override {
        windows.End();
        AquariumTest::TearDown();
    }
    bool Shown(eUi id) const { return windows.Shown(id); }
    // Plane scale is measured against the fitted scale, while the layer's scale is the zoom factor
    // itself. The two also move by different amounts: at 1.5 the plane is at -2.8125 on a 1080 x
    // 1920 screen and the layer at -2.8125 * 1.5 = -4.2188.
    void ExpectZoom(float scale, float planeY, float layerY) {
        EXPECT_NEAR(plane->localScale().x, bg->mInitScale.x * scale, 1e-4f);
        EXPECT_NEAR(plane->localScale().y, bg->mInitScale.y * scale, 1e-4f);
        EXPECT_NEAR(plane->localPosition().y, planeY, 1e-4f);
        EXPECT_NEAR(layer->localScale().x, scale, 1e-4f);
        EXPECT_NEAR(layer->localPosition().y, layerY, 1e-4f);
    }

    StandInWindows windows;
    UIManager* ui = nullptr;
    BGCamera* bg = nullptr;
    engine::Transform* plane = nullptr;
    engine::Transform* layer = nullptr;
    engine::SpriteRenderer* decoration = nullptr;
};

TEST(BGCameraFitTest, ThePlaneCoversTheScreenWithItsTopEdgeHeldWhenZoomed) {
    struct Case {
        float w, h, sx, sy, top;
    };
    // The height scale is twice the width scale in each row. A 1080 x 2340 screen is narrower than
    // 1 to 2 and gets 0.5417, more than its own ratio of 0.4615. The top value comes from the half
    // height: 1.125 * 5 = 5.625, and a zoom of 1.5 adds half of that, so the centre drops by
    // 2.8125 and the upper edge stays at 5.625.
    for (const Case& c :
         {Case{1080, 1920, 0.5625f, 1.125f, -2.8125f}, Case{1080, 2340, 0.5417f, 1.0833f, -2.7083f},
          Case{1080, 2160, 0.5f, 1, -2.5f}, Case{1920, 1080, 1.7778f, 3.5556f, -8.8889f}}) {
        const Vec3 s = BGCamera::FitScale(c.w / c.h);
        EXPECT_NEAR(s.x, c.sx, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.y, c.sy, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(BGCamera::TopFor(s, 1.5f), c.top, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(TankBackgroundTest, TheTankTemplateFitsItsPlaneToTheScreen) {
    Frames(1);
    EXPECT_NEAR(plane->localScale().x, 0.5625f, 1e-4f);
    EXPECT_NEAR(plane->localScale().y, 1.125f, 1e-4f);
    EXPECT_NEAR(bg->mTop, -2.8125f, 1e-4f);
    // The plane is a quad ten units on a side, drawn before everything else.
    auto* mesh = plane->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh.vertices.size(), 4u);
    EXPECT_LT(mesh->sortingOrder(), 0);
}

TEST_F(TankBackgroundTest, TheZoomToTheGameOpensItsWindowJustBeforeTheEndAndBackAgain) {
    // One frame runs first, as in the fit test, so that the fitted scale and the top value are
    // there before the zoom uses them.
    Frames(1);
    ui->ShowWnd(eUi_mainWnd);
    bg->LoadGame();
    Seconds(0.8);
    EXPECT_FALSE(Shown(eUi_gameWnd));
    Seconds(0.1);  // 0.9 s: past startTimer - 0.15, the zoom still running
    EXPECT_TRUE(Shown(eUi_gameWnd));
    EXPECT_LT(plane->localScale().x, bg->mInitScale.x * 1.5f - 1e-4f);
    Seconds(0.2);
    ExpectZoom(1.5f, bg->mTop, bg->mTop * 1.5f);
    EXPECT_NEAR(decoration->color().a, 0, 1e-4f);

    // The task stands for the hand-over, not for the whole zoom: it is done by 0.9 s, and the
    // plane is checked at rest only at 1.1 s.
    auto back = bg->LoadMain();
    Seconds(0.8);
    EXPECT_FALSE(back.IsDone());
    EXPECT_TRUE(Shown(eUi_gameWnd));
    Seconds(0.1);
    EXPECT_TRUE(back.IsDone());
    EXPECT_FALSE(Shown(eUi_gameWnd));
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_TRUE(Shown(eUi_topInfoWnd));
    Seconds(0.2);
    ExpectZoom(1, 0, 0);
    EXPECT_NEAR(decoration->color().a, 1, 1e-4f);
}

TEST_F(TankBackgroundTest, ASecondZoomTakesOverFromTheFirstAndDropsItsHandOver) {
    Frames(1);
    bg->LoadGame();
    Seconds(0.5);
    auto back = bg->LoadMain();  // the menu's home button half way through the zoom
    // Now 1.0 s after LoadGame, past the 0.85 s at which its window would have opened. The second
    // zoom hands over at 0.5 + 0.85 = 1.35 s, so neither has happened unless the first one was
    // left running.
    Seconds(0.5);
    EXPECT_FALSE(Shown(eUi_gameWnd));  // the first zoom's hand-over never comes
    Seconds(0.5);
    EXPECT_TRUE(back.IsDone());
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
    // The way back began from a half-finished zoom, yet it must end exactly at rest and not off by
    // the part that was missing.
    ExpectZoom(1, 0, 0);
    EXPECT_NEAR(decoration->color().a, 1, 1e-4f);
}

TEST_F(TankBackgroundTest, ASwitchOfTankChangesThePictureAndContentsOnlyForAnotherTank) {
    ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
    ClientManager* client = ClientManager::Instance();
    auto* loader = LoadSceneTexture::Instance();
    ASSERT_TRUE(Run(loader->Init()));
    auto* mesh = plane->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh->texture, nullptr);
    const auto firstPicture = mesh->texture;
    EXPECT_EQ(loader->sceneID(), client->UserData().CurSceneID);

    // Only the uid is kept, since the fish itself is gone after the switch below.
    const int old = MakeFish()->uid();
    Frames(1);
    client->sceneChangeEvent.Raise();  // the same tank again: nothing changes
    Frames(3);
    EXPECT_EQ(mesh->texture, firstPicture);
    EXPECT_EQ(FishBase::fishDict.count(old), 1u);

    // The id must be set before the event is raised, because the event carries no tank of its own.
    client->UserData().CurSceneID = 2;
    client->sceneChangeEvent.Raise();
    Frames(3);
    EXPECT_EQ(loader->sceneID(), 2);
    ASSERT_NE(mesh->texture, nullptr);
    EXPECT_NE(mesh->texture, firstPicture);
    EXPECT_TRUE(FishBase::fishDict.empty());  // the old tank's fish went, the new one has none
}

}  // namespace
