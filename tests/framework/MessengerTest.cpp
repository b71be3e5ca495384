/*
 * Checks Messenger, which delivers broadcasts by event name to listeners whose parameter types
 * match exactly. The first listener of a name fixes its signature, and another signature raises an
 * error on adding as well as on broadcasting, until the last listener is gone. A registration is
 * owned by the token that AddListener returns, so tests keep it in a variable.
 */
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "tests/framework/FrameworkTest.h"

using KelvaraGame::EventDefine;

namespace {
enum class TestLevelType : int { NORMAL = 0, DAILY = 1 };
}

class MessengerTest : public FrameworkTest {};

TEST_F(MessengerTest, start_game_with_an_int_and_a_level_type_reaches_a_listener_of_exactly_those_types) {
    int level = 0;
    TestLevelType type = TestLevelType::NORMAL;
    auto token =
        Messenger::AddListener<int, TestLevelType>(EventDefine::START_GAME, [&](int id, TestLevelType t) {
            level = id;
            type = t;
        });
    // The signature is deduced from the arguments, so the literal 42 must be an int and the enum
    // must not be passed as a number.
    Messenger::Broadcast(EventDefine::START_GAME, 42, TestLevelType::DAILY);
    EXPECT_EQ(level, 42);
    EXPECT_EQ(type, TestLevelType::DAILY);
}

TEST_F(MessengerTest, a_signature_mismatch_raises_at_once_with_its_text) {
    // The unused-looking token matters: it keeps the listener registered, and with it the empty
    // signature that the calls below clash with.
    auto token = Messenger::AddListener<>(EventDefine::START_GAME, [] {});
    try {
        Messenger::Broadcast(EventDefine::START_GAME, 1, TestLevelType::NORMAL);
        FAIL() << "broadcast of another signature went through";
    } catch (const MessengerSignatureError& e) {
        EXPECT_STREQ(e.what(),
                     "Broadcasting message \"start_game\" but listeners have a different signature than the "
                     "broadcaster.");
    }
    try {
        auto bad =
            Messenger::AddListener<int, TestLevelType>(EventDefine::START_GAME, [](int, TestLevelType) {});
        FAIL() << "listener of another signature was added";
    } catch (const MessengerSignatureError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Attempting to add listener with inconsistent signature for event type "
                      "start_game. Current listeners have type"),
                  std::string::npos);
    }
    // The refused listener left no trace; the first is still the sole one.
    EXPECT_EQ(Messenger::ListenerCount(EventDefine::START_GAME), 1u);
}

TEST_F(MessengerTest, listeners_run_in_order_and_a_broadcast_without_listeners_does_nothing) {
    Messenger::Broadcast(EventDefine::PAUSE_GAME);
    // The name may also come as a std::string. With no listener there is no signature to clash
    // with.
    Messenger::Broadcast(std::string(EventDefine::PURCHASE_SUCCESS), std::string("order"));
    std::string order;
    auto a = Messenger::AddListener<>(EventDefine::PAUSE_GAME, [&] { order += "a"; });
    auto b = Messenger::AddListener<>(EventDefine::PAUSE_GAME, [&] { order += "b"; });
    Messenger::Broadcast(EventDefine::PAUSE_GAME);
    EXPECT_EQ(order, "ab");
}

TEST_F(MessengerTest, a_listener_removed_by_an_earlier_one_does_not_run_and_the_name_frees_its_signature) {
    // Declared before the first listener so that its callback can capture this token and release
    // it in mid-broadcast.
    engine::ListenerToken second;
    int secondRuns = 0;
    auto first = Messenger::AddListener<>(EventDefine::PAUSE_GAME, [&] { second.Reset(); });
    second = Messenger::AddListener<>(EventDefine::PAUSE_GAME, [&] { ++secondRuns; });
    Messenger::Broadcast(EventDefine::PAUSE_GAME);
    EXPECT_EQ(secondRuns, 0);
    // With both listeners gone the name has no signature, so one taking an int is accepted.
    first.Reset();
    auto other = Messenger::AddListener<int>(EventDefine::PAUSE_GAME, [](int) {});
    EXPECT_EQ(Messenger::ListenerCount(EventDefine::PAUSE_GAME), 1u);
}
