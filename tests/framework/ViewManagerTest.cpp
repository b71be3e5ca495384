/*
 * Checks how ViewManager builds views from a template, parks released ones for reuse, and copes
 * with delayed releases, missing templates and followed objects. The fixture writes a small
 * template into a temporary assets folder, so the tests depend on no real assets, and starts a
 * ScheduleManager before the manager is initialised. Most tests create and release views of that
 * one path and compare pointers and the parked count to see whether a view was reused, kept or
 * destroyed.
 */
#include <filesystem>
#include <fstream>

#include "engine/Paths.h"
#include "engine/Resources.h"
#include "framework/ViewManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {
// A resource path without its extension; SetUp adds ".json" when it writes the file.
const char* kCoin = "UIPrefab/FlyItemPrefab/CoinItem";
}

class ViewManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        mOldAssets = engine::Paths::AssetsDir();
        engine::Paths::SetAssetsDir(mAssets.path());
        std::filesystem::create_directories(mAssets.file("UIPrefab/FlyItemPrefab"));
        std::ofstream(mAssets.file(std::string(kCoin) + ".json"))
            << R"({"name":"CoinItem","children":[{"name":"Icon"}]})";
        // Drops templates loaded from another assets folder, which would otherwise be served in
        // place of the file just written.
        engine::Resources::ClearCache();
        engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        Frames(1);
        views = ViewManager::Instance();
        auto init = views->Init();
        ASSERT_TRUE(init.Result());
    }
    void TearDown() override {
        // The scene goes first, while the temporary assets are still in place; then the old folder
        // returns and the cache is emptied, so the next test does not see this template.
        FrameworkTest::TearDown();
        engine::Paths::SetAssetsDir(mOldAssets);
        engine::Resources::ClearCache();
    }
    ViewManager* views = nullptr;

private:
    enginetest::TempDir mAssets;
    std::string mOldAssets;
};

TEST_F(ViewManagerTest, a_view_carries_its_template_copy_and_calls_its_handler_once_ready) {
    ViewNormal* got = nullptr;
    // The handler runs before CreateView returns, so it has to use its own argument: the variable
    // view is not assigned yet at that point.
    ViewNormal* view = views->CreateView(kCoin, [&](ViewNormal* v) { got = v; });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(got, view);
    EXPECT_TRUE(view->isLoaded());
    ASSERT_NE(view->visualGO(), nullptr);
    EXPECT_EQ(view->visualGO()->name(), "CoinItem");
    EXPECT_EQ(view->visualGO()->parent(), view->gameObject());
}

TEST_F(ViewManagerTest, parked_views_come_back_oldest_first_reset_under_the_scene_root) {
    ViewNormal* a = views->CreateView(kCoin);
    ViewNormal* b = views->CreateView(kCoin);
    // A changed scale shows whether reuse resets the view; it must be back at one when a is handed
    // out again.
    a->transform()->setLocalScale({3, 3, 3});
    views->ReleaseView(a);
    views->ReleaseView(b);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->gameObject()->parent(), views->gameObject());
    int handled = 0;
    EXPECT_EQ(views->CreateView(kCoin, [&](ViewNormal*) { ++handled; }), a);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->gameObject()->parent(), nullptr);
    EXPECT_EQ(a->transform()->localScale(), engine::Vec3::One());
}

TEST_F(ViewManagerTest, the_cache_holds_fifty_a_path_unless_forced_and_a_second_release_parks_once) {
    std::vector<ViewNormal*> made;
    for (int i = 0; i < 52; ++i) made.push_back(views->CreateView(kCoin));
    // The first 50 are parked and the 51st, made[50], finds the cache full and is destroyed. Its
    // pointer must not be used afterwards, so the rest of the test touches only made[0] and
    // made[51].
    for (int i = 0; i < 51; ++i) views->ReleaseView(made[i]);
    EXPECT_EQ(views->ParkedCount(kCoin), 50u);
    Frames(1);  // the 51st was destroyed
    views->ReleaseView(made[51], true);
    EXPECT_EQ(views->ParkedCount(kCoin), 51u);
    // made[0] is already parked, so neither call may add it again, not even the forced one; a
    // double entry would hand the same view to two callers.
    views->ReleaseView(made[0]);
    views->ReleaseView(made[0], true);
    EXPECT_EQ(views->ParkedCount(kCoin), 51u);
    views->DestroyFreeCaches();
    EXPECT_EQ(views->ParkedCount(kCoin), 0u);
    Frames(1);
    EXPECT_NE(views->CreateView(kCoin), nullptr);
}

TEST_F(ViewManagerTest, release_later_parks_after_its_seconds_and_never_touches_a_view_that_died_first) {
    ViewNormal* view = views->CreateView(kCoin);
    view->ReleaseLater(2);
    // Two seconds are 120 frames: at 110 the view is still out, at 125 it is parked.
    Frames(110);
    EXPECT_FALSE(view->parked());
    Frames(15);
    EXPECT_TRUE(view->parked());
    EXPECT_EQ(views->CreateView(kCoin), view);

    engine::GameObject* parent = engine::GameObject::Create("FlyItemPart");
    ViewNormal* doomed = views->CreateView(kCoin);
    // Moved under another object, so that destroying that object takes the view along while its
    // release is still pending.
    doomed->gameObject()->SetParent(parent);
    doomed->ReleaseLater(0.5f);
    engine::GameObject::DestroyImmediate(parent);
    Frames(60);  // the sanitizer would catch a touch of the dead view
    EXPECT_EQ(views->ParkedCount(kCoin), 0u);

    // A view parked early and handed out again is not parked by the old pending release.
    ViewNormal* reused = views->CreateView(kCoin);
    reused->ReleaseLater(0.5f);
    views->ReleaseView(reused);
    EXPECT_EQ(views->CreateView(kCoin), reused);
    // The old release was due after 30 frames. Running 60 shows that the early parking cancelled
    // it for the view now in use again.
    Frames(60);
    EXPECT_FALSE(reused->parked());
}

TEST_F(ViewManagerTest, a_missing_template_logs_the_path_and_makes_a_view_without_visual) {
    enginetest::LogCapture log;
    bool handled = false;
    ViewNormal* view = views->CreateView("Effects/eff_prefab/none", [&](ViewNormal*) { handled = true; });
    ASSERT_NE(view, nullptr);
    // Loaded means that the load has ended, not that it succeeded: the visual is null and the
    // handler is not called.
    EXPECT_TRUE(view->isLoaded());
    EXPECT_EQ(view->visualGO(), nullptr);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(log.Contains("Effects/eff_prefab/none"));
}

TEST_F(ViewManagerTest, a_follower_view_tracks_its_object_and_stops_when_it_dies) {
    engine::GameObject* fish = engine::GameObject::Create("Fish");
    fish->transform()->setPosition({10, 0, 0});
    ViewNormal* view = views->CreateView(kCoin);
    view->SetFollowerThing(fish, {0, 5, 0});
    // The offset applies within the call, before any frame has run; later moves of the fish are
    // picked up over the next frames.
    EXPECT_EQ(view->transform()->position(), (engine::Vec3{10, 5, 0}));
    fish->transform()->setPosition({20, 0, 0});
    Frames(2);
    EXPECT_EQ(view->transform()->position(), (engine::Vec3{20, 5, 0}));
    engine::GameObject::DestroyImmediate(fish);
    Frames(3);
    EXPECT_EQ(view->transform()->position(), (engine::Vec3{20, 5, 0}));
}
