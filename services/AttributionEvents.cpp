/*
 * Passes ids and the start event on to platform::Attribution; userId goes out twice, as
 * ta_account_id in the additional data and as the customer user id.
 */
#include "services/AttributionEvents.h"

#include "platform/Attribution.h"

namespace KelvaraGame {

void AttributionEvents::SetCustomUser(const std::string& distinctId, const std::string& userId) {
    platform::Attribution::SetAdditionalData({{"ta_distinct_id", distinctId}, {"ta_account_id", userId}});
    platform::Attribution::SetCustomerUserId(userId);
}

void AttributionEvents::SetStartEvent() {
    platform::Attribution::SendEvent("af_start_game", {{"af_start_game", "tidemoor"}});
}

}  // namespace KelvaraGame
