// The stand-in analytics sinks only record what the game would send.
#include "platform/Attribution.h"
#include "platform/CallLog.h"
#include "platform/GameAnalytics.h"

namespace platform {

namespace {
// Starts from an empty object, so an empty list is recorded as {} and not as null. When a key
// repeats, the later value replaces the earlier one: the pairs a=1, a=2 give {"a":"2"}.
CallArgs Pairs(const AttributionValues& values) {
    CallArgs out = CallArgs::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}
}  // namespace

void GameAnalytics::Initialize() {
    CallLog::Record("game_analytics", "Initialize");
}

void GameAnalytics::AddDesignEvent(const std::string& eventId) {
    CallLog::Record("game_analytics", "AddDesignEvent", {{"eventId", eventId}});
}

// The amount is stored under "amount" as the whole number of cents it came in, with no conversion:
// 499 stays 499.
void GameAnalytics::AddBusinessEvent(const std::string& currency, int amountInCents,
                                     const std::string& itemType, const std::string& itemId,
                                     const std::string& cartType) {
    CallLog::Record("game_analytics", "AddBusinessEvent",
                    {{"currency", currency},
                     {"amount", amountInCents},
                     {"itemType", itemType},
                     {"itemId", itemId},
                     {"cartType", cartType}});
}

// The float is widened to a double when it becomes JSON, so 0.1f reads back as about 0.100000001;
// compare recorded amounts with a tolerance or against the same float.
void GameAnalytics::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    // The flow is written as text, so a reader of the log does not depend on the enum's numbers. A
    // value other than Source is recorded as "Sink", which matters if a third flow is added.
    CallLog::Record("game_analytics", "AddResourceEvent",
                    {{"flow", flow == ResourceFlow::Source ? "Source" : "Sink"},
                     {"currency", currency},
                     {"amount", amount},
                     {"itemType", itemType},
                     {"itemId", itemId}});
}

void GameAnalytics::SetCustomDimension(int index, const std::string& value) {
    CallLog::Record("game_analytics", "SetCustomDimension", {{"index", index}, {"value", value}});
}

void GameAnalytics::SetConsent(bool given) {
    CallLog::Record("game_analytics", "SetConsent", {{"given", given}});
}

void Attribution::Start(const std::string& devKey) {
    CallLog::Record("attribution", "Start", {{"devKey", devKey}});
}

void Attribution::SetCustomerUserId(const std::string& id) {
    CallLog::Record("attribution", "SetCustomerUserId", {{"id", id}});
}

void Attribution::SetAdditionalData(const AttributionValues& data) {
    // The caller's pairs sit in an object of their own under "data", which keeps their keys apart
    // from the argument names.
    CallLog::Record("attribution", "SetAdditionalData", {{"data", Pairs(data)}});
}

void Attribution::SendEvent(const std::string& name, const AttributionValues& values) {
    // Nested for the same reason: an event value with the key "name" lands in "values" and cannot
    // overwrite the event's own name.
    CallLog::Record("attribution", "SendEvent", {{"name", name}, {"values", Pairs(values)}});
}

void Attribution::SetConsent(bool given) {
    CallLog::Record("attribution", "SetConsent", {{"given", given}});
}

}  // namespace platform
