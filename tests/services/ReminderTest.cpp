// The reminder on the test clock: scheduled when the app leaves, cancelled when it returns, shown
// once after 23 hours away.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "platform/CallLog.h"
#include "platform/Notifications.h"
#include "services/NotificationSender.h"
#include "services/ads/AdInit.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using KelvaraGame::NotificationSender;
using platform::Notifications;

// Fixture that puts an AdInit component in the scene and runs one frame before each case. The
// cases that leave and return raise only the application's pause event, so they cover the whole
// way from that event to the notification service.
class ReminderTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::GameObject::Create("AdInit")->AddComponent<KelvaraGame::AdInit>();
        Frames(1);
    }
    // Built with the fixture, before SetUp runs, so the component never sees another clock and due
    // times can be checked as exact numbers.
    engine::ManualWallClock clock{1'800'000'000};
};

TEST_F(ReminderTest, LeavingBrieflySchedulesThenCancels) {
    engine::Application::RaisePause(true);
    ASSERT_EQ(Notifications::Scheduled().size(), 1u);
    const auto& n = Notifications::Scheduled()[0];
    EXPECT_EQ(n.id, 10001);
    // 82800 seconds is 23 hours of 3600, so the reminder is due at 1,800,082,800.
    EXPECT_EQ(n.dueUnixSeconds, 1'800'000'000 + 82800);
    EXPECT_EQ(n.text,
              "\x20\xF0\x9F\x8E\x81\xF0\x9F\x8E\x81 Your daily bonus awaits! Collect it and play a round of "
              "Solitaire. \xF0\x9F\x98\x8D\x20");
    EXPECT_EQ(n.badgeNumber, -1);
    clock.Advance(600);
    engine::Application::RaisePause(false);
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_TRUE(Notifications::ShowDue().empty());
}

TEST_F(ReminderTest, ADayAwayShowsItOnceAndOpeningFromItIsLogged) {
    engine::Application::RaisePause(true);
    // One second short of the 82800, so nothing may show yet; the next single second reaches the
    // due time exactly, and that already counts as due.
    clock.Advance(82799);
    EXPECT_TRUE(Notifications::ShowDue().empty());
    clock.Advance(1);
    ASSERT_EQ(Notifications::ShowDue().size(), 1u);
    clock.Advance(3600);
    EXPECT_TRUE(Notifications::ShowDue().empty());  // shown once

    enginetest::LogCapture log;
    Notifications::OpenFrom(10001);
    engine::Application::RaisePause(false);
    EXPECT_FALSE(log.Contains("back_from_notification"));  // the click comes in a later frame
    Frames(1);
    EXPECT_TRUE(log.Contains("key=back_from_notification value=10001"));
    EXPECT_TRUE(Notifications::Shown().empty());  // the return cleared everything
    EXPECT_EQ(platform::CallLog::Of("notifications", "CancelAll").size(), 1u);
}

TEST_F(ReminderTest, OnlyTheTwoIdsScheduleAndNothingWithoutThePackage) {
    NotificationSender& sender = *NotificationSender::Instance();
    // An id the sender does not know is dropped without an entry.
    sender.Send(42);
    EXPECT_TRUE(Notifications::Scheduled().empty());
    sender.Send(NotificationSender::TEST);
    ASSERT_EQ(Notifications::Scheduled().size(), 1u);
    EXPECT_EQ(Notifications::Scheduled()[0].dueUnixSeconds, 1'800'000'000 + 10);
    // Empties the schedule, so the check after the pause below can only see what the pause added.
    sender.CancelAll();

    platform::Notifications::SetSupported(false);
    engine::Application::RaisePause(true);
    sender.Cancel(NotificationSender::LONG_TIME_NO_SEE);
    EXPECT_TRUE(Notifications::Scheduled().empty());
    // The one logged call is the TEST reminder's: neither id 42 nor the pause without support got
    // as far as the service.
    EXPECT_TRUE(platform::CallLog::Of("notifications", "Schedule").size() == 1u);
}

}  // namespace
