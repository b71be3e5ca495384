#pragma once
// The game-analytics service, stood in: every call is recorded (CallLog, service
// "game_analytics"); nothing leaves the machine.
#include <string>

namespace platform {

enum class ResourceFlow { Source, Sink };

class GameAnalytics {
public:
    static void Initialize();
    static void AddDesignEvent(const std::string& eventId);
    static void AddBusinessEvent(const std::string& currency, int amountInCents, const std::string& itemType,
                                 const std::string& itemId, const std::string& cartType);
    static void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    // index 1, 2 or 3
    static void SetCustomDimension(int index, const std::string& value);
    // Whether the player allowed personalised data.
    static void SetConsent(bool given);
};

}  // namespace platform
