/*
 * Checks how records are written to PlayerPrefs as JSON text and read back through GameSaveData.
 * Save turns a value into text under a key. Load parses that text, answers nothing when it holds
 * no record at all, and otherwise keeps what can be read. Damaged text is logged and copied to the
 * key with ".corrupt" added, so a repaired load does not lose the original. PlayerPrefs is reached
 * through static calls and outlives a test, so the fixture empties it before each one.
 */
#include "engine/PlayerPrefs.h"
#include "framework/GameSaveData.h"
#include "tests/framework/FrameworkTest.h"

namespace {
enum class Mode : int { A = 0, B = 1 };
struct Item {
    std::string id;
    int count = 1;
    // Whole-value equality lets a test compare a loaded record, nested lists included, in one
    // expectation.
    bool operator==(const Item&) const = default;
};
SAVE_RECORD_FIELDS(Item, id, count)
struct Record {
    // These defaults are part of the expected results: a member that is missing or damaged in the
    // text ends up with the value given here.
    int level = 1;
    std::string name = "x";
    Mode mode = Mode::A;
    std::vector<int> ids;
    std::vector<Item> items;
    int64_t stamp = 0;
    bool operator==(const Record&) const = default;
};
// The names become the JSON keys and their order is the order in the text, so renaming or swapping
// two of them breaks the exact comparison in the round-trip test.
SAVE_RECORD_FIELDS(Record, level, name, mode, ids, items, stamp)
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
    // The stamp is 2^40, whose low 32 bits are zero, so a path that narrowed it to 32 bits would
    // give 0. Mode::B is expected as the number 1, not as a name.
    const Record r{5, "Nemo", Mode::B, {3, 3, 1}, {{"a", 2}}, 1LL << 40};  // duplicates stay
    GameSaveData::Save("DataStatistics", r);
    EXPECT_EQ(GameSaveData::GetData("DataStatistics"),
              R"({"level":5,"name":"Nemo","mode":1,"ids":[3,3,1],"items":[{"id":"a","count":2}],)"
              R"("stamp":1099511627776})");
    EXPECT_EQ(GameSaveData::Load<Record>("DataStatistics"), r);
}

TEST_F(GameSaveDataTest, absent_empty_and_null_texts_load_as_nothing) {
    enginetest::LogCapture log;
    EXPECT_EQ(GameSaveData::Load<Record>("never"), std::nullopt);
    // A key that was never written is the normal first start, so it must not leave a log line.
    EXPECT_FALSE(log.Contains("never"));
    // The game never writes an empty text, so one is damage, and said so.
    engine::PlayerPrefs::SetString("empty", "");
    EXPECT_EQ(GameSaveData::Load<Record>("empty"), std::nullopt);
    EXPECT_TRUE(log.Contains("saved record 'empty' cannot be read (an empty text)"));
    // An empty optional is stored as the text null. The key then exists, yet loading it gives the
    // same answer as an absent one.
    GameSaveData::Save("nothing", std::optional<Record>{});
    EXPECT_EQ(GameSaveData::GetData("nothing"), "null");
    EXPECT_EQ(GameSaveData::Load<Record>("nothing"), std::nullopt);
    EXPECT_FALSE(GameSaveData::Exist("never"));
}

TEST_F(GameSaveDataTest, strings_are_stored_as_json_strings_and_come_back_as_given) {
    GameSaveData::Save(std::string("s"), std::string("abc"));
    EXPECT_EQ(GameSaveData::GetData("s"), "\"abc\"");
    // The raw string holds a single backslash. Stored as a JSON string, its quotes and that
    // backslash are each escaped, so text that looks like JSON is not embedded as an object.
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

TEST_F(GameSaveDataTest, a_text_that_is_no_record_is_logged_kept_aside_and_loads_as_nothing) {
    // The first text does not parse; the other three are valid JSON but a list, a string and a
    // number, none of which can be a record.
    for (const char* bad : {"{not json", R"([1,2])", R"("level")", "7"}) {
        engine::PlayerPrefs::SetString("r", bad);
        enginetest::LogCapture log;
        EXPECT_EQ(GameSaveData::Load<Record>("r"), std::nullopt) << bad;
        EXPECT_TRUE(log.Contains("saved record 'r' cannot be read")) << bad;
        // The same key is used in each round, so this also shows that a later bad text replaces
        // the copy kept from an earlier one.
        EXPECT_EQ(engine::PlayerPrefs::GetString("r.corrupt"), bad);
    }
}

// One bad entry or field costs only that entry or field; the rest of the record loads, each
// loss is logged and the whole text is kept aside.
struct Damage {
    const char* name;
    const char* text;
    Record expected;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedRecord : public GameSaveDataTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, loses_only_the_damaged_part_logs_it_and_keeps_the_text_aside) {
    const Damage& d = GetParam();
    engine::PlayerPrefs::SetString("r", d.text);
    enginetest::LogCapture log;
    // The callback checks ranges after the fields are read. A level of 400 lies outside 1 to 99
    // and becomes the fallback 1; it is not clamped to 99.
    const auto loaded = GameSaveData::Load<Record>(
        "r", [](Record& r, SaveDamage& damage) { damage.Limit(r.level, 1, 99, "level", 1); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, d.expected);
    EXPECT_TRUE(log.Contains("saved record 'r': ")) << "no line for the loss";
    EXPECT_TRUE(log.Contains(d.says));
    EXPECT_EQ(engine::PlayerPrefs::GetString("r.corrupt"), d.text);
    // The repaired record does not count as damaged when it is saved and read again.
    GameSaveData::Save("r2", *loaded);
    enginetest::LogCapture again;
    EXPECT_EQ(GameSaveData::Load<Record>("r2"), d.expected);
    for (const auto& line : again.lines()) ADD_FAILURE() << line;
}

// A bad field inside a list entry costs that whole entry: of the three items, 7 is no record and
// "b" has a bad count, so "a" alone stays, with its default count of 1. In the list of numbers "x"
// and 3.5 go, leaving 1 and 3. The value 3000000000 is above the int limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedRecord,
    ::testing::Values(
        Damage{"wrong_type_field", R"({"level":"high","name":"Nemo"})", Record{1, "Nemo"}, "\"level\" holds"},
        Damage{"null_field", R"({"level":null,"name":"Nemo"})", Record{1, "Nemo"}, "is null"},
        Damage{"too_big_for_its_type", R"({"level":3000000000,"name":"Nemo"})", Record{1, "Nemo"},
               "a smaller whole number"},
        Damage{"out_of_range", R"({"level":400,"name":"Nemo"})", Record{1, "Nemo"}, "outside 1 to 99"},
        Damage{"bad_list_element", R"({"level":4,"ids":[1,"x",3.5,3]})", Record{4, "x", Mode::A, {1, 3}},
               "\"ids\"[1] holds \"x\""},
        Damage{"bad_record_in_a_list", R"({"items":[{"id":"a"},7,{"id":"b","count":"two"}]})",
               Record{1, "x", Mode::A, {}, {{"a", 1}}}, "\"items\"[2].\"count\" holds"},
        Damage{"a_list_that_is_not_one", R"({"level":2,"ids":{"a":1}})", Record{2}, "expected a list"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(GameSaveDataTest, a_save_survives_a_killed_process) {
    GameSaveData::Save("DataSettingSave", Record{3});
    // No PlayerPrefs::Save is called here, so GameSaveData::Save itself must have made the text
    // durable before the kill.
    engine::PlayerPrefs::SimulateKill();
    EXPECT_EQ(GameSaveData::Load<Record>("DataSettingSave")->level, 3);
}
