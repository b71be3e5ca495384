#pragma once
// The install-attribution service, stood in: every call is recorded (CallLog, service
// "attribution"); event values are texts, as the service takes them.
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class Attribution {
public:
    static void Start(const std::string& devKey);
    static void SetCustomerUserId(const std::string& id);
    static void SetAdditionalData(const AttributionValues& data);
    static void SendEvent(const std::string& name, const AttributionValues& values);
    // Whether the player allowed personalised data (consent reaches attribution as it reaches the ads).
    static void SetConsent(bool given);
};

}  // namespace platform
