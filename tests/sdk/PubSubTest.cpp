/*
 * Exercises the SDK's message bus through its static calls: listeners are kept under a message
 * name with a typed argument list, and a broadcast runs them before it returns. The cases share
 * that one static bus and rely on the base fixture to empty it, so a signature used in one case
 * can't carry over into the next. A mismatch in signature is expected as an exception that leaves
 * the stored listeners as they were.
 */
#include "sdk/core/PubSub.h"
#include "tests/sdk/SdkTest.h"

using KelvaraSDK::PubSub;

class PubSubTest : public SdkTest {};

TEST_F(PubSubTest, listeners_of_up_to_three_typed_arguments_run_at_once_in_the_order_added) {
    PubSub::Broadcast("MESSAGE_ADSDK_CANCEL_EVENT");  // no listener: nothing happens
    std::string heard;
    PubSub::AddListener<std::string, int, bool>(
        "m", [&](std::string a, int b, bool c) { heard += a + std::to_string(b) + (c ? "t" : "f"); });
    PubSub::AddListener<std::string, int, bool>("m", [&](std::string, int, bool) { heard += "|second"; });
    PubSub::Broadcast("m", std::string("x"), 1, true);
    // No frame is stepped before this check, so both listeners must have finished inside
    // Broadcast; "x", 1 and true give "x1t" from the first.
    EXPECT_EQ(heard, "x1t|second");
}

TEST_F(PubSubTest, a_listener_or_broadcast_of_another_signature_is_refused_with_its_text) {
    PubSub::AddListener<int>("MESSAGE_ADSDK_OPEN_ADS_LOADED", [](int) {});
    try {
        PubSub::AddListener<>("MESSAGE_ADSDK_OPEN_ADS_LOADED", [] {});
        FAIL() << "a listener of another signature was added";
    } catch (const PubSub::ListenerException& e) {
        // rfind from position 0 can match only at the very start, so a result of 0 means the text
        // is a prefix and whatever follows it is left open.
        EXPECT_EQ(
            std::string(e.what()).rfind("Attempting to add listener with inconsistent signature for event "
                                        "type MESSAGE_ADSDK_OPEN_ADS_LOADED. Current listeners have type "
                                        "std.function<void (int)> and listener being added has type "
                                        "std.function<void ()>",
                                        0),
            0u);
    }
    try {
        PubSub::Broadcast("MESSAGE_ADSDK_OPEN_ADS_LOADED", std::string("1"));
        FAIL() << "a broadcast of another signature went through";
    } catch (const PubSub::BroadcastException& e) {
        EXPECT_STREQ(e.what(),
                     "Broadcasting message \"MESSAGE_ADSDK_OPEN_ADS_LOADED\" but listeners have a different "
                     "signature than the broadcaster.");
    }
    // Neither refusal may disturb the stored list: the int listener is still there, alone.
    EXPECT_EQ(PubSub::ListenerCount("MESSAGE_ADSDK_OPEN_ADS_LOADED"), 1u);
}

TEST_F(PubSubTest, a_removed_listener_is_not_called) {
    int a = 0, b = 0;
    const auto first = PubSub::AddListener<>("SELFAD_CLOSED", [&] { ++a; });
    PubSub::AddListener<>("SELFAD_CLOSED", [&] { ++b; });
    // The value returned by AddListener is what names a listener for removal, since two lambdas
    // can't be compared.
    PubSub::RemoveListener("SELFAD_CLOSED", first);
    PubSub::Broadcast("SELFAD_CLOSED");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}
