#include "engine/PlayerPrefs.h"
#include "framework/GameSaveData.h"
#include "tests/framework/FrameworkTest.h"

namespace {
enum class Mode : int { A = 0, B = 1 };
struct Record {
    int level = 1;
    std::string name = "x";
    Mode mode = Mode::A;
    std::vector<int> ids;
    bool operator==(const Record&) const = default;
};
SAVE_RECORD_FIELDS(Record, level, name, mode, ids)
}  // namespace

class GameSaveDataTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
    }
};

TEST_F(GameSaveDataTest, a_record_round_trips_in_declaration_order_as_compact_json) {
    const Record r{5, "Nemo", Mode::B, {3, 3, 1}};  // duplicates stay
    GameSaveData::Save("DataStatistics", r);
    EXPECT_EQ(GameSaveData::GetData("DataStatistics"), R"({"level":5,"name":"Nemo","mode":1,"ids":[3,3,1]})");
    EXPECT_EQ(GameSaveData::Load<Record>("DataStatistics"), r);
}

TEST_F(GameSaveDataTest, absent_empty_and_null_texts_load_as_nothing) {
    EXPECT_EQ(GameSaveData::Load<Record>("never"), std::nullopt);
    engine::PlayerPrefs::SetString("empty", "");
    EXPECT_EQ(GameSaveData::Load<Record>("empty"), std::nullopt);
    GameSaveData::Save("nothing", std::optional<Record>{});
    EXPECT_EQ(GameSaveData::GetData("nothing"), "null");
    EXPECT_EQ(GameSaveData::Load<Record>("nothing"), std::nullopt);
    EXPECT_FALSE(GameSaveData::Exist("never"));
}

TEST_F(GameSaveDataTest, strings_are_stored_as_json_strings_and_come_back_as_given) {
    GameSaveData::Save(std::string("s"), std::string("abc"));
    EXPECT_EQ(GameSaveData::GetData("s"), "\"abc\"");
    const std::string nested = R"({"pile":"a\b"})";
    GameSaveData::Save("t", nested);
    EXPECT_EQ(GameSaveData::GetData("t"), R"("{\"pile\":\"a\\b\"}")");
    EXPECT_EQ(GameSaveData::Load<std::string>("t"), nested);
}

TEST_F(GameSaveDataTest, a_missing_member_keeps_its_default) {
    engine::PlayerPrefs::SetString("r", R"({"level":9})");
    const auto r = GameSaveData::Load<Record>("r");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 9);
    EXPECT_EQ(r->name, "x");
}

TEST_F(GameSaveDataTest, an_unreadable_record_is_logged_kept_aside_and_loads_as_nothing) {
    for (const char* bad : {"{not json", R"({"level":"high"})", R"([1,2])", R"({"ids":[1,"x"]})"}) {
        engine::PlayerPrefs::SetString("r", bad);
        enginetest::LogCapture log;
        EXPECT_EQ(GameSaveData::Load<Record>("r"), std::nullopt) << bad;
        EXPECT_TRUE(log.Contains("saved record 'r' cannot be read")) << bad;
        EXPECT_EQ(engine::PlayerPrefs::GetString("r.corrupt"), bad);
    }
}

TEST_F(GameSaveDataTest, a_save_survives_a_killed_process) {
    GameSaveData::Save("DataSettingSave", Record{3});
    engine::PlayerPrefs::SimulateKill();
    EXPECT_EQ(GameSaveData::Load<Record>("DataSettingSave")->level, 3);
}
