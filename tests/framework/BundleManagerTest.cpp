/*
 * Points the asset folder at a temporary directory with two small sprite sheets and a data file,
 * then checks how BundleManager and SpriteCache look things up there. A sheet here is simply a
 * folder of images. The asset, sprite and bundle caches are global, so the fixture empties them on
 * both sides of each test.
 */
#include <filesystem>
#include <fstream>

#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "framework/BundleManager.h"
#include "tests/framework/FrameworkTest.h"

class BundleManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        mOld = engine::Paths::AssetsDir();
        engine::Paths::SetAssetsDir(mAssets.path());
        // Heart is put in both sheets on purpose, while Spade and Club are in one each, which
        // gives the tests a clashing name and two unique ones.
        for (const char* sheet : {"UI", "UI2"}) std::filesystem::create_directories(mAssets.file(sheet));
        Svg("UI/Heart");
        Svg("UI/Spade");
        Svg("UI2/Heart");
        Svg("UI2/Club");
        std::filesystem::create_directories(mAssets.file("Data"));
        std::ofstream(mAssets.file("Data/levels.json")) << "{}";
        engine::Resources::ClearCache();
        engine::Sprites::ClearCache();
        BundleManager::ClearForTest();
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        // The old folder is restored before the caches are emptied, so nothing loaded from the
        // temporary one outlives it.
        engine::Paths::SetAssetsDir(mOld);
        engine::Resources::ClearCache();
        engine::Sprites::ClearCache();
        BundleManager::ClearForTest();
    }
    void Svg(const std::string& path) {
        std::ofstream(mAssets.file(path + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
    }
    enginetest::TempDir mAssets;
    std::string mOld;
};

// Three lookups in UI, one of them for a name it lacks, cost a single sheet load. The final count
// of 2 is UI plus the missing Nowhere, which is kept as an entry too.
TEST_F(BundleManagerTest, a_sheet_is_read_once_and_a_missing_one_is_remembered_as_empty) {
    const int before = engine::Sprites::sheetLoads();
    ASSERT_NE(BundleManager::LoadSprite("UI", "Heart"), nullptr);
    ASSERT_NE(BundleManager::LoadSprite("UI", "Spade"), nullptr);
    EXPECT_EQ(BundleManager::LoadSprite("UI", "Club"), nullptr);
    EXPECT_EQ(engine::Sprites::sheetLoads() - before, 1);
    EXPECT_EQ(BundleManager::LoadSprite("Nowhere", "Heart"), nullptr);
    EXPECT_EQ(BundleManager::LoadSprite("Nowhere", "Heart"), nullptr);
    EXPECT_EQ(BundleManager::CachedSheetCount(), 2u);
}

TEST_F(BundleManagerTest, the_card_sprite_cache_refuses_a_name_both_sheets_hold) {
    auto* cache = SpriteCache::Instance();
    cache->Init();
    // Both Hearts count towards the four; the clash only shows when the name is asked for, as a
    // null and a log line.
    EXPECT_EQ(cache->sprites.size(), 4u);
    EXPECT_NE(cache->GetSprite("Club"), nullptr);
    enginetest::LogCapture log;
    EXPECT_EQ(cache->GetSprite("Heart"), nullptr);
    EXPECT_TRUE(log.Contains("Heart"));
}

// The path exists and loads as text, so the null for the sprite comes from the type and not from a
// missing file.
TEST_F(BundleManagerTest, an_awaited_load_of_another_type_answers_null) {
    auto asText = BundleManager::LoadAsync<engine::TextAsset>("Data/levels");
    auto asSprite = BundleManager::LoadAsync<engine::Sprite>("Data/levels");
    Frames(2);
    ASSERT_TRUE(asText.IsDone());
    EXPECT_NE(asText.Result(), nullptr);
    ASSERT_TRUE(asSprite.IsDone());
    EXPECT_EQ(asSprite.Result(), nullptr);
}
