/*
 * Checks the text, JSON, time, screen, shuffle and delayed-call helpers of Helper and Utils,
 * mostly by plain calls with exact answers. Several helpers read state that is global to the
 * process: the C locale, the screen size, the installed tank camera, the wall clock and the shared
 * random generator. A test that changes the locale, camera or screen size sets it again at its
 * end, because the next test would otherwise run with it.
 */
#include <clocale>

#include "engine/Random.h"
#include "engine/Screen.h"
#include "framework/Helper.h"
#include "framework/Utils.h"
#include "tests/framework/FrameworkTest.h"

using KelvaraGame::EventDefine;
using KelvaraGame::Utils;

namespace {
enum class Suit : int { SPADE = 0, HEART = 1, CLUB = 2, DIAMOND = 3, ALL = 4 };
}
// ToEnum is tested with these bounds. The specialisation stands outside the unnamed namespace
// because a template can be specialised only in a namespace that encloses its own.
template <>
struct EnumRange<Suit> {
    static constexpr Suit first = Suit::SPADE, last = Suit::ALL;
};

class HelperTest : public FrameworkTest {};

TEST_F(HelperTest, split_int_follows_the_single_zero_rule_and_rejects_a_piece_that_is_no_number) {
    // With the last argument true, a text that is exactly "0" means no list. A zero among other
    // pieces, as in "3,0", is still kept.
    EXPECT_EQ(Helper::SplitInt("0", ',', true), std::nullopt);
    EXPECT_EQ(Helper::SplitInt("0", ',', false), (std::vector<int>{0}));
    EXPECT_EQ(Helper::SplitInt("3,0", ',', true), (std::vector<int>{3, 0}));
    // Empty text gives no list even with the flag off, whereas an empty piece between separators,
    // as in "3,,4", is an error and throws.
    EXPECT_EQ(Helper::SplitInt("", ',', false), std::nullopt);
    EXPECT_EQ(Helper::SplitInt("-4|12", '|', false), (std::vector<int>{-4, 12}));
    EXPECT_THROW(Helper::SplitInt("3,x", ',', false), std::invalid_argument);
    EXPECT_THROW(Helper::SplitInt("3,,4", ',', false), std::invalid_argument);
}

TEST_F(HelperTest, vectors_need_enough_pieces_and_read_the_point_whatever_the_locale) {
    // German number format uses a comma as the decimal sign, so a locale-dependent reader would
    // stop at the point and take "1.5" as 1.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the reading must not care
    // The start value is not zero, so the check after the failed parse shows that the output is
    // reset and not left as it was.
    engine::Vec3 v{9, 9, 9};
    EXPECT_FALSE(Helper::TryParseVector3("1.5,2", v, ','));
    EXPECT_EQ(v, engine::Vec3{});
    EXPECT_TRUE(Helper::TryParseVector3("1.5,2,-0.25", v, ','));
    EXPECT_EQ(v, (engine::Vec3{1.5f, 2, -0.25f}));
    EXPECT_FALSE(Helper::TryParseVector3("1,a,3", v, ','));
    EXPECT_EQ(Helper::SplitDouble("0.1,2.5", ','), (std::vector<double>{0.1, 2.5}));
    // The locale belongs to the whole process and would leak into later tests.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(HelperTest, json_readers_take_the_text_form_of_a_member_and_fall_back_to_the_default) {
    const auto json = Helper::Json::parse(R"({"s":"12","f":"12.5","n":7,"d":2.5,"b":true,"z":null,"o":{}})");
    struct Case {
        const char* key;
        int expected;
    };
    // Text that is a whole number is accepted, but "12.5" and 2.5 are not cut down to 12 and 2:
    // they take the default, as do null, an object and a missing key.
    for (const Case& c : {Case{"s", 12}, Case{"f", -1}, Case{"n", 7}, Case{"d", -1}, Case{"z", -1},
                          Case{"missing", -1}, Case{"o", -1}}) {
        // Starting at 0 with a default of -1 tells a default that was written apart from an output
        // that was not touched.
        int value = 0;
        Helper::TryParseInt(json, c.key, value, -1);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    std::string text;
    Helper::TryParseToString(json, "n", text, "def");
    EXPECT_EQ(text, "7");
    Helper::TryParseToString(json, "b", text, "def");
    EXPECT_EQ(text, "true");
    Helper::TryParseToString(json, "z", text, "def");
    EXPECT_EQ(text, "def");
    double d = 0;
    Helper::TryParseDouble(json, "f", d, 0);
    EXPECT_EQ(d, 12.5);
    bool b = false;
    Helper::TryParseBool(json, "b", b, false);
    EXPECT_TRUE(b);
    int64_t big = 0;
    Helper::TryParseInt64(Helper::Json::parse(R"({"t":"4102444800"})"), "t", big, 0);
    EXPECT_EQ(big, 4102444800LL);  // a time stamp past 2038 stays whole
}

TEST_F(HelperTest, gap_time_counts_whole_hours_past_a_day_in_either_order) {
    const engine::LocalDateTime a{2024, 3, 1, 10, 0, 0};
    const engine::LocalDateTime b{2024, 3, 2, 13, 5, 0};  // 27 h 5 min later
    EXPECT_EQ(Helper::GapTime(a, b), "27:05:00");
    EXPECT_EQ(Helper::GapTime(b, a), "27:05:00");
    EXPECT_EQ(Helper::GapTime(a, a), "00:00:00");
    // The gap is split into whole days and the hours left over: 27 hours are 1 day and 3 hours, so
    // GapHour answers 3 and not 27.
    EXPECT_EQ(Helper::GapDay(a, b), 1);
    EXPECT_EQ(Helper::GapHour(a, b), 3);
    // Across a month and a leap day.
    EXPECT_EQ(Helper::GapTime({2024, 2, 28, 23, 59, 59}, {2024, 3, 1, 0, 0, 0}), "24:00:01");
    EXPECT_TRUE(Helper::IsOneDay({2024, 3, 1, 0, 0, 0}, {2024, 3, 1, 23, 59, 59}));
    // The day of the month is 1 in both dates, so comparing the day alone would wrongly match.
    EXPECT_FALSE(Helper::IsOneDay({2024, 3, 1, 0, 0, 0}, {2024, 4, 1, 0, 0, 0}));
}

TEST_F(HelperTest, time_stamps_are_64_bit_unix_seconds_of_the_injected_clock) {
    // Constructing the clock is enough to make the helpers read it; no call passes it on.
    engine::ManualWallClock clock(4102444800LL, 3600);  // 2100-01-01 00:00 UTC, one hour east
    EXPECT_EQ(Helper::GetTimeStamp(), 4102444800LL);
    EXPECT_EQ(Utils::GetUnixTime(), 4102444800LL);
    // With false the clock's offset is added, giving local seconds: 3600 more than the Unix time
    // above.
    EXPECT_EQ(Utils::GetTimeStamp(false), 4102444800LL + 3600);
}

TEST_F(HelperTest, notch_measures_by_screen_shape) {
    // The limit is a height of twice the width, itself included: 2160 / 1080 = 2 counts as a notch
    // screen, while one pixel less does not.
    EXPECT_TRUE(Helper::IsFringeFit(1080, 2340));
    // The factor is 2340 / 1920 = 1.21875 at this width. The next check scales the top margin by
    // it: 72 * 1.21875 = 87.75.
    EXPECT_NEAR(Helper::GetFringeFitPer(1080, 2340), 1.21875f, 1e-4);
    EXPECT_NEAR(Helper::FringeFitTop * Helper::GetFringeFitPer(1080, 2340), 87.75f, 1e-2);
    EXPECT_FALSE(Helper::IsFringeFit(1080, 1920));
    EXPECT_TRUE(Helper::IsFringeFit(1080, 2160));
    EXPECT_FALSE(Helper::IsFringeFit(1080, 2159));
    // UI coordinates have their origin at the window centre, and the corner at (720, 1280) makes
    // the canvas 1440 by 2560. In the wide window below, height sets the scale: 1263.75 lies
    // 303.75 right of the centre, and 303.75 * 2560 / 1080 = 720.
    EXPECT_EQ(Helper::ScreenPixelToUi({540, 960}, 1080, 1920), (engine::Vec2{0, 0}));
    EXPECT_EQ(Helper::ScreenPixelToUi({1080, 1920}, 1080, 1920), (engine::Vec2{720, 1280}));
    // A wide window shows the canvas between bars: its right edge is inside the window.
    EXPECT_EQ(Helper::ScreenPixelToUi({1263.75f, 1080}, 1920, 1080), (engine::Vec2{720, 1280}));
}

TEST_F(HelperTest, a_tank_point_reaches_the_ui_through_the_installed_camera) {
    engine::Screen::SetSize(1080, 1920);
    TankCameraSeam::Install({.worldToScreenPoint = [](engine::Vec3 w) {
        return engine::Vec2{w.x / w.z, w.y / w.z};
    }});
    EXPECT_EQ(Helper::GetScreenPosBy3DPos({2160, 3840, 2}), (engine::Vec2{720, 1280}));
    // The camera and the screen size both outlive the test unless they are set back here.
    TankCameraSeam::Uninstall();
    engine::Screen::SetSize(540, 960);
}

TEST_F(HelperTest, seeded_shuffle_repeats_and_reseeds_even_for_tiny_lists) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    Utils::ShuffleBySeed(77, a);
    Utils::ShuffleBySeed(77, b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A one-element list is left alone, but the generator is still seeded then reseeded.
    std::vector<int> one{5};
    // A single element leaves nothing to swap, which makes an early return tempting, but that
    // would skip the reseeding checked below.
    Utils::ShuffleBySeed(77, one);
    EXPECT_EQ(one, std::vector<int>{5});
    // This separate generator shows what the shared one would draw next had it been left on seed
    // 77. A different draw means it was reseeded; the two could agree by chance about once in
    // 2^30.
    engine::RandomGenerator seeded(77);
    const int32_t afterSeed = seeded.Range(0, 1 << 30);
    EXPECT_NE(engine::Random::Range(0, 1 << 30), afterSeed);
}

TEST_F(HelperTest, small_texts_and_conversions) {
    EXPECT_EQ(Utils::FormatTime(65), "01:05");
    EXPECT_EQ(Utils::FormatTime(0), "00:00");
    // Minutes do not roll over into hours: 6000 seconds are 100 minutes.
    EXPECT_EQ(Utils::FormatTime(6000), "100:00");
    // Values beyond either end of EnumRange, here 7 and -1, give the fallback passed as the second
    // argument.
    EXPECT_EQ(Utils::ToEnum(7, Suit::ALL), Suit::ALL);
    EXPECT_EQ(Utils::ToEnum(2, Suit::ALL), Suit::CLUB);
    EXPECT_EQ(Utils::ToEnum(-1, Suit::ALL), Suit::ALL);
    // The limit on closeness lies between 0.02 and 0.04.
    EXPECT_TRUE(Utils::IsVeryClose({1, 1, 1}, {1.02f, 1, 1}));
    EXPECT_FALSE(Utils::IsVeryClose({1, 1, 1}, {1.04f, 1, 1}));
    enginetest::LogCapture log;
    Utils::DebugLog(EventDefine::DATA_INFO, "loaded");
    EXPECT_TRUE(log.Contains("[KelvaraGame] [debug:DATA_INFO] loaded"));
}

TEST_F(HelperTest, wait_for_calls_back_after_its_seconds_and_can_be_cancelled_by_tag) {
    int calls = 0;
    Utils::WaitFor(0.5f, [&] { ++calls; });
    // The second task adds 10 so that the sum tells who ran: 1 means the untagged call alone, 11
    // would mean that the stop by tag came too late or had no effect.
    engine::TimedTasks::Run(Utils::DoWaitFor(0.5f, [&] { calls += 10; }), "tagged");
    Frames(20);
    engine::TimedTasks::Stop("tagged");
    Frames(20);
    EXPECT_EQ(calls, 1);
}
