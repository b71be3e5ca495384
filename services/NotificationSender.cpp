/*
 * Schedules and cancels the game's local notifications and logs a click on one through
 * EventLogger. Scheduling and cancelling do nothing while the platform service is not initialized.
 */
#include "services/NotificationSender.h"

#include "engine/GameIdentity.h"
#include "platform/Notifications.h"
#include "services/EventLogger.h"

namespace KelvaraGame {

namespace {
void InitializePackage() {
    // The game handles no received notification itself; ids are its own.
    platform::Notifications::Initialize(false, 0, false);
}
}  // namespace

engine::Task<bool> NotificationSender::Init() {
    // Subscribes before the service is initialized, so a click reported during that step is still
    // logged.
    mClicked = platform::Notifications::clicked().Add([](int id) {
        if (auto* logger = EventLogger::Instance())
            logger->LogOnEvent(StatConst::BACK_FROM_NOTIFICATION, std::to_string(id));
    });
    InitializePackage();
    co_return true;
}

void NotificationSender::Send(int id) {
    // Repeats the initialization so that Send does not depend on Init having run; if the service
    // is still not up, nothing is scheduled.
    InitializePackage();
    if (!platform::Notifications::IsInitialized()) return;
    const std::string& title = engine::GameIdentity::Current().title;
    if (id == LONG_TIME_NO_SEE)
        platform::Notifications::Schedule(kReminderDelaySeconds, title, LONG_TIME_NO_SEE_TEXT, id);
    else if (id == TEST)
        platform::Notifications::Schedule(10, title, TEST_TEXT, id);
}

void NotificationSender::Cancel(int id) {
    if (platform::Notifications::IsInitialized()) platform::Notifications::Cancel(id);
}

void NotificationSender::CancelAll() {
    if (platform::Notifications::IsInitialized()) platform::Notifications::CancelAll();
}

}  // namespace KelvaraGame
