#include "services/AdInit.h"

#include "engine/Time.h"
#include "services/NotificationSender.h"
#include "services/TAEvent.h"

namespace KelvaraGame {

void AdInit::Start() {
    if (auto* sender = NotificationSender::Instance()) sender->Init();
}

void AdInit::OnApplicationPause(bool pauseStatus) {
    auto* sender = NotificationSender::Instance();
    if (pauseStatus) {
        if (sender) sender->Send(NotificationSender::LONG_TIME_NO_SEE);
        return;
    }
    if (sender) sender->CancelAll();
    TAEvent::SendUserProps(TAEventType::SET, "last_game_start_time", engine::WallClock::NowLocal());
}

}  // namespace KelvaraGame
