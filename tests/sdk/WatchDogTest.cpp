/*
 * Runs the WatchDog gate against the test server and checks what an answer does to its flags, its
 * callbacks and the number of requests. The first three tests serve a fixed body or an error at
 * /watch/cat.php, start CheckDog, let the network finish with Settle and then read isInit, isDog
 * and isTeu. The gate is a singleton, so its state carries over from check to check until the
 * singletons are reset. The last test empties the gate host and expects an answer without a
 * request.
 */
#include "engine/Time.h"
#include "platform/Hosts.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/gate/WatchDog.h"
#include "tests/sdk/NetTest.h"

using KelvaraSDK::WatchDog;

class WatchDogTest : public NetTest {
protected:
    WatchDog& gate() { return *WatchDog::Instance(); }
};

TEST_F(WatchDogTest, a_readable_answer_sets_the_flags_and_calls_back_any_other_changes_nothing) {
    struct Case {
        const char* answer;
        // A refused body leaves the starting state, which counts as a dog: {false, true, false}.
        // Both fields must be there as numbers. A 2 is readable but is not a hit, since 1 is what
        // sets a flag.
        bool answered, dog, teu;
    };
    for (const Case& c :
         {Case{R"({"is_hit":0,"is_teu":0})", true, false, false},
          Case{R"({"is_hit":1,"is_teu":0})", true, true, false},
          Case{R"({"is_hit":0,"is_teu":1,"other":"x"})", true, false, true},
          Case{R"({"is_hit":2,"is_teu":0})", true, false, false}, Case{R"({"is_hit":0})", false, true, false},
          Case{"<html>", false, true, false}, Case{R"({"is_hit":"1","is_teu":0})", false, true, false},
          Case{"[]", false, true, false}}) {
        SCOPED_TRACE(c.answer);
        engine::Scene::Current().Clear();
        // Without the reset, flags settled by an accepted row would still stand when a refused row
        // is checked.
        engine::singleton_core::ResetAll();
        server->Serve("/watch/cat.php", c.answer);
        int called = 0;
        gate().CheckDog("", [&] { ++called; });
        ASSERT_TRUE(Settle());
        EXPECT_EQ(called, c.answered ? 1 : 0);
        EXPECT_EQ(gate().isInit(), c.answered);
        EXPECT_EQ(gate().isDog(), c.dog);
        EXPECT_EQ(gate().isTeu(), c.teu);
    }
}

TEST_F(WatchDogTest, the_request_names_the_bundle_and_the_utc_second_and_a_later_check_sends_nothing) {
    // The clock runs eight hours ahead of UTC; local time in the request would give t=4102473600.
    engine::ManualWallClock clock(4102444800, 8 * 3600);
    server->Serve("/watch/cat.php", R"({"is_hit":0,"is_teu":0})");
    int first = 0, second = 0, third = 0;
    gate().CheckDog("", [&] { ++first; });
    gate().CheckDog("", [&] { ++second; });  // the same second: one download for both
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server->requests(), std::vector<std::string>{
                                      "/watch/cat.php?req=" + platform::Hosts::BundleId() + "&t=4102444800"});
    gate().CheckDog("", [&] { ++third; });
    EXPECT_EQ(third, 1) << "called back before CheckDog returned";
    EXPECT_EQ(first + second, 2);
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(WatchDogTest, with_no_answer_four_spaced_requests_are_made_and_ads_stay_blocked) {
    server->Serve("/watch/cat.php", "", 503);
    bool called = false;
    const double start = engine::Time::unscaledTime();
    gate().CheckDog("", [&] { called = true; });
    ASSERT_TRUE(Settle(30));
    EXPECT_EQ(server->hits("/watch/cat.php"), 4u);
    // Four requests have three gaps between them, at least 1 + 2 + 4 = 7 seconds in total.
    EXPECT_GE(engine::Time::unscaledTime() - start, 1.0 + 2.0 + 4.0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(gate().isInit());
    EXPECT_TRUE(gate().isDog());
}

TEST_F(WatchDogTest, the_offline_default_answers_not_blocked_with_no_socket) {
    platform::Hosts::SetGateHostForTest("");
    EXPECT_EQ(WatchDog::GateEndpoint(), std::string(platform::Hosts::kLocalStandIn) + "/watch/cat.php");
    bool called = false;
    gate().CheckDog("", [&] { called = true; });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(called);
    EXPECT_FALSE(gate().isDog());
    EXPECT_FALSE(gate().isTeu());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
}
