/*
 * Writes small files into a temporary directory, points the asset path at it and loads them back
 * through the resource cache, at once or over frames, and through the language tables. The asset
 * directory, the cache and the current language are global, so the fixtures set them before a test
 * and put them back after it. The localization fixture builds on the resource one and adds its own
 * text files. Refusals are checked twice, by the null or unchanged answer and by the captured log
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// A made-up asset type, as the backend registers sprites and sounds.
struct Tune {
    std::string file;
};

class ResourcesTest : public ::testing::Test {
protected:
    // The cache is cleared after the directory switch, so an entry loaded from the earlier
    // directory cannot answer for a file of the same name here.
    void SetUp() override {
        mOldAssets = Paths::AssetsDir();
        Paths::SetAssetsDir(dir.path());
        Resources::ClearCache();
        Write("Data/levels.json", "[3, 1, 2]");
        Write("csv/MiscConfig.csv", "id,coins\n1,100\n");
        Write("Sounds/win.ogg", "not really audio");
        Write("bad.json", "{ nope");
    }
    // The cache goes before the old directory returns, so later tests cannot be handed assets read
    // from the temporary one.
    void TearDown() override {
        Resources::ClearCache();
        Paths::SetAssetsDir(mOldAssets);
        Flows::Reset();
        Scene::Current().Clear();
    }
    // An output stream does not create directories, so the parents are made first. Binary mode
    // keeps "\n" as written on every platform, which the exact text comparisons need.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(rel)).parent_path());
        std::ofstream(dir.file(rel), std::ios::binary) << text;
    }
    TempDir dir;
    std::string mOldAssets;
};

TEST_F(ResourcesTest, APathWithoutExtensionFindsTheFileItsTypeAccepts) {
    auto levels = Resources::Load<TextAsset>("Data/levels");
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->text(), "[3, 1, 2]");
    EXPECT_EQ(levels->name(), "levels");
    auto misc = Resources::Load<TextAsset>("csv/MiscConfig");
    ASSERT_TRUE(misc);
    EXPECT_EQ(misc->text(), "id,coins\n1,100\n");

    // The path already loaded as text is loaded again as JSON: the type asked for is part of what
    // is looked up, not the path alone.
    auto json = Resources::Load<JsonAsset>("Data/levels");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->json().size(), 3u);
    // A JSON load of a table that is not JSON answers null: another type lives there.
    EXPECT_FALSE(Resources::Load<JsonAsset>("csv/MiscConfig"));
}

TEST_F(ResourcesTest, RefusedMissingAndMalformedPathsAnswerNullWithALogLine) {
    // This file really exists, so a null answer for "../outside" comes from the refusal and not
    // from a missing file.
    Write("../outside.txt", "secret");
    struct Case {
        const char* path;
        const char* logged;
    };
    // The expected words tell the causes apart: a path that is refused, a file that is not there,
    // and a file that is found but does not parse.
    const Case cases[] = {
        {"../outside", "refused"}, {"Data/../../outside", "refused"}, {"/etc/hostname", "refused"},
        {"", "refused"},           {"Data/missing", "no text"},       {"bad", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        const bool json = std::string(c.path) == "bad";
        const bool loaded = json ? Resources::Load<JsonAsset>(c.path) != nullptr
                                 : Resources::Load<TextAsset>(c.path) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << c.path;
    }
}

TEST_F(ResourcesTest, LoadsAreCachedAndAPurgeDropsOnlyWhatNobodyHolds) {
    // Loads are compared as a difference because earlier tests add to the count. The number cached
    // is compared as it is, which relies on SetUp clearing the cache.
    const int64_t before = Resources::loadCount();
    auto held = Resources::Load<TextAsset>("Data/levels");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/levels"), held);
    // The returned pointer is dropped at once, which leaves this asset without a holder for the
    // purge below.
    Resources::Load<TextAsset>("csv/MiscConfig");
    EXPECT_EQ(Resources::loadCount() - before, 2);
    EXPECT_EQ(Resources::cachedCount(), 2u);

    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::cachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("Data/levels"), held);  // still cached
    Resources::Load<TextAsset>("csv/MiscConfig");                // read again
    // Two first loads plus the second read of MiscConfig make 3; the levels, still held, were
    // answered from the cache.
    EXPECT_EQ(Resources::loadCount() - before, 3);
}

TEST_F(ResourcesTest, ARegisteredLoaderServesItsOwnTypeAndExtensions) {
    // Counts the loader's runs. It ends at 1: the repeated load comes from the cache, and
    // Data/levels, a .json file, never reaches a loader that lists ogg and wav.
    int calls = 0;
    Resources::RegisterLoader<Tune>("audio", {".ogg", "wav"}, [&](const AssetFile& f) {
        ++calls;
        return std::make_shared<Tune>(Tune{f.extension});
    });
    auto tune = Resources::Load<Tune>("Sounds/win");
    ASSERT_TRUE(tune);
    EXPECT_EQ(tune->file, "ogg");
    EXPECT_FALSE(Resources::Load<Tune>("Data/levels"));
    Resources::Load<Tune>("Sounds/win");
    EXPECT_EQ(calls, 1);

    // A loader with no extension list takes any file of that name.
    Resources::RegisterLoader<Tune>(
        "any", {}, [](const AssetFile& f) { return std::make_shared<Tune>(Tune{f.extension}); });
    // The null answer given for this path above was not remembered, so the new loader gets its
    // chance.
    ASSERT_TRUE(Resources::Load<Tune>("Data/levels"));
    EXPECT_EQ(Resources::Load<Tune>("Data/levels")->file, "json");
}

// The references are written when the coroutine resumes, so the caller's variables must outlive
// the task. The second load is not requested until the first has finished.
Task<void> LoadTwice(std::shared_ptr<TextAsset>& found, std::shared_ptr<JsonAsset>& wrongType,
                     int64_t& frame) {
    found = co_await Resources::LoadAsync<TextAsset>("Data/levels");
    frame = Time::frameCount();
    wrongType = co_await Resources::LoadAsync<JsonAsset>("csv/MiscConfig");
}

TEST_F(ResourcesTest, AnAsynchronousLoadCompletesOnALaterFrame) {
    std::shared_ptr<TextAsset> found;
    // Starts non-null, so the null found at the end must have been assigned by the failed load.
    std::shared_ptr<JsonAsset> wrongType = std::make_shared<JsonAsset>("x", nullptr);
    int64_t frame = -1;
    const int64_t start = Time::frameCount();
    auto task = LoadTwice(found, wrongType, frame);
    EXPECT_FALSE(found);
    // The task runs up to its first await as soon as it is called, hence one load pending before
    // any frame has been stepped.
    EXPECT_EQ(Resources::asyncPending(), 1);
    Engine::Get().StepFrames(3);
    ASSERT_TRUE(task.IsDone());
    task.Result();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text(), "[3, 1, 2]");
    EXPECT_GT(frame, start);
    EXPECT_FALSE(wrongType);
    EXPECT_EQ(Resources::asyncPending(), 0);
}

class LocalizationTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        Write("texts/en.json", R"({"hello": "Hello", "only_en": "English only"})");
        Write("texts/fr.json", R"({"hello": "Bonjour", "bad": 3})");
        Localization::SetLanguage("en");
        Localization::Reload();
    }
    // The base class puts the old asset directory back before Reload, so the tables are read from
    // there and not from the test's files.
    void TearDown() override {
        Localization::SetLanguage("en");
        ResourcesTest::TearDown();
        Localization::Reload();
    }
};

TEST_F(LocalizationTest, AMissingKeyAnswersTheKeyAndAnotherLanguageFallsBackToEnglish) {
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
    EXPECT_FALSE(Localization::Has("no_such_key"));

    int changes = 0;
    auto token = Localization::changedNotice().Add([&] { ++changes; });
    Localization::SetLanguage("fr");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Get("hello"), "Bonjour");
    EXPECT_EQ(Localization::Get("only_en"), "English only");
    // The French value is the number 3, not a string, and English has no such key, so the key
    // itself is the answer.
    EXPECT_EQ(Localization::Get("bad"), "bad");

    LogCapture log;
    Localization::SetLanguage("../../etc");
    EXPECT_EQ(Localization::Language(), "fr");
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(LocalizationTest, AScreenKeepsItsTextsInAFileOfItsOwn) {
    Write("texts/en/home.json", R"({"home_play": "Play", "hello": "Hi again"})");
    Write("texts/en/shop.json", R"({"shop_buy": "Buy"})");
    Write("texts/en/notes.txt", R"({"stray": "not a table"})");
    // Capturing starts before Reload, since the repeated key is reported while the tables are
    // read.
    LogCapture log;
    Localization::Reload();
    EXPECT_EQ(Localization::Get("home_play"), "Play");
    EXPECT_EQ(Localization::Get("shop_buy"), "Buy");
    EXPECT_FALSE(Localization::Has("stray"));
    // The first word stands; the repeat is named so it can be removed.
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_TRUE(log.Contains("home.json: \"hello\" is already given elsewhere"));
}

}  // namespace
