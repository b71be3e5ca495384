/*
 * Starts the services in two stages, the logger and game analytics in Awake and the rest in Start,
 * then lets pause changes drive the reminder. In Start, consent is set before TAEvent::Init, and
 * attribution is started before its first event is sent.
 */
#include "services/AdInit.h"

#include "engine/Time.h"
#include "platform/Attribution.h"
#include "platform/GameAnalytics.h"
#include "sdk/dialogs/DataGDPRConfirm.h"
#include "services/AttributionEvents.h"
#include "services/EventLogger.h"
#include "services/NotificationSender.h"
#include "services/TAEvent.h"

namespace KelvaraGame {

void AdInit::Awake() {
    if (auto* logger = EventLogger::Instance()) logger->Init();
    platform::GameAnalytics::Initialize();
}

void AdInit::Start() {
    if (auto* sender = NotificationSender::Instance()) sender->Init();
    // The player's kept answer to the consent question; until answered, not given.
    const auto* consent = KelvaraSDK::DataGDPRConfirm::Instance();
    // While the question is open, first show is true and the result is false whatever the agree
    // state; first show false with agree true gives true.
    TAEvent::SetConsent(consent && !consent->GetGDPRFirstShow() && consent->GetGDPRAgreeState());
    TAEvent::Init();
    platform::Attribution::Start(attributionDevKey);
    TAEvent::SendUserProps(TAEventType::ONCE, TAEvent::FIRST_GAME_START_TIME, engine::WallClock::NowLocal());
    AttributionEvents::SetStartEvent();
}

void AdInit::OnApplicationPause(bool pauseStatus) {
    auto* sender = NotificationSender::Instance();
    if (pauseStatus) {
        if (sender) sender->Send(NotificationSender::LONG_TIME_NO_SEE);
        return;
    }
    if (sender) sender->CancelAll();
    TAEvent::SendUserProps(TAEventType::SET, TAEvent::LAST_GAME_START_TIME, engine::WallClock::NowLocal());
}

}  // namespace KelvaraGame
