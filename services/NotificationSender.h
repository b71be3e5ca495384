#pragma once
// The game's one local notification: a reminder 23 hours after the player left, scheduled each
// time the app goes to the background and cancelled each time it comes back.
#include "engine/Event.h"
#include "framework/Singleton.h"

namespace KelvaraGame {

class NotificationSender : public Singleton<NotificationSender> {
public:
    static constexpr int LONG_TIME_NO_SEE = 10001;
    static constexpr int TEST = 10000;
    static constexpr const char* LONG_TIME_NO_SEE_TEXT =
        " \U0001F381\U0001F381 Your daily bonus awaits! Collect it and play a round of Solitaire. "
        "\U0001F60D ";
    static constexpr const char* TEST_TEXT = "\U0001F381 test notifications";
    static constexpr int64_t kReminderDelaySeconds = 82800;

    engine::Task<bool> Init() override;
    // Schedules the reminder (10001) or the test notification (10000); any other id, nothing.
    void Send(int id);
    void Cancel(int id);
    void CancelAll();

private:
    engine::ListenerToken mClicked;
};

}  // namespace KelvaraGame
