/*
 * Writes a debug line for each event and then hands the event to the game-analytics service.
 * Ad-flow ids are templates that Format fills on the way out, resource amounts go out as floats
 * and prices as whole cents. No state is kept here, so no call depends on an earlier one.
 */
#include "services/GAEvent.h"

#include <cmath>

#include "framework/Helper.h"
#include "framework/Utils.h"
#include "platform/GameAnalytics.h"

namespace KelvaraGame {

namespace {
void Stat(const std::string& line) {
    Utils::DebugLog(EventDefine::STAT_INFO, line);
}
}  // namespace

// Makes one pass from left to right, so a value that itself holds "{1}" is copied as text and not
// filled again. "ADBanner:Request:{0}" with v0 "main" gives "ADBanner:Request:main", while "{3}"
// stays as written.
std::string GAEvent::Format(const std::string& key, const std::string& v0, const std::string& v1,
                            const std::string& v2) {
    const std::string* values[] = {&v0, &v1, &v2};
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        // The length test comes before the reads of the next two characters, so a key ending in
        // "{0" is copied unchanged.
        if (key[i] == '{' && i + 2 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '2' &&
            key[i + 2] == '}') {
            out += *values[key[i + 1] - '0'];
            i += 2;
            continue;
        }
        out += key[i];
    }
    return out;
}

void GAEvent::SendFlow(const std::string& key, const std::string& v0, const std::string& v1,
                       const std::string& v2) {
    Stat("GA DesignEvent: flow:key=" + key);
    platform::GameAnalytics::AddDesignEvent(Format(key, v0, v1, v2));
}

void GAEvent::SendSimple(const std::string& key) {
    Stat("GA DesignEvent: key=" + key + ";");
    platform::GameAnalytics::AddDesignEvent(key);
}

void GAEvent::SetTag(int index, const std::string& tag) {
    Utils::DebugLog(EventDefine::GAMEPLAY_INFO, "index: " + std::to_string(index) + ", tag: " + tag);
    platform::GameAnalytics::SetCustomDimension(index == 1 || index == 2 ? index : 3, tag);
}

void GAEvent::GetResource(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId) {
    Stat("GA ResourceEvent Get: currency=" + currency + ";amount=" + std::to_string(amount) +
         ";itemtype=" + itemType + ";itemid=" + itemId);
    platform::GameAnalytics::AddResourceEvent(platform::ResourceFlow::Source, currency,
                                              static_cast<float>(amount), itemType, itemId);
}

void GAEvent::CostResource(const std::string& currency, int amount, const std::string& itemType,
                           const std::string& itemId) {
    Stat("GA ResourceEvent Cost: currency=" + currency + ";amount=" + std::to_string(amount) +
         ";itemtype=" + itemType + ";itemid=" + itemId);
    platform::GameAnalytics::AddResourceEvent(platform::ResourceFlow::Sink, currency,
                                              static_cast<float>(amount), itemType, itemId);
}

// The itemId argument fills the service's item-type place and purduceName its item id: a coin pack
// goes out as type "coin_pack" with its product id, and "shop" as the cart type.
void GAEvent::SendPurchase(float amount, const std::string& purduceName, const std::string& itemId,
                           const std::string& itemType) {
    Stat("GA BusinessEvent amount=" + Helper::ShortFloatText(amount) + ";itemType=" + itemId +
         ";itemId=" + purduceName + ";cartType=" + itemType);
    // Rounds because a float price can lie just under its decimal value: 4.99f times 100 is about
    // 498.99998, which a plain cast would cut to 498 instead of 499.
    const int cents = static_cast<int>(std::lround(static_cast<double>(amount) * 100.0));
    platform::GameAnalytics::AddBusinessEvent("USD", cents, itemId, purduceName, itemType);
}

}  // namespace KelvaraGame
