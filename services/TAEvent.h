#pragma once
// The event-analytics wrapper. Until the analytics services are built, every event the game
// sends is written to the debug log as "[TAEvent] <operation> <arguments>".
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Time.h"

namespace KelvaraGame {

// The operation of a user property, or the kind of a global event.
enum class TAEventType { ONCE = 0, ADD = 1, SET = 2 };

// A property's value, typed as the service takes it.
using TAValue = std::variant<std::string, int, double, float, bool, engine::LocalDateTime>;
// Properties in the order they are given.
using TAProperties = std::vector<std::pair<std::string, TAValue>>;

class TAEvent {
public:
    // One step of the new-player funnel ("loading_finish").
    static void SendFunnelNewPlayerEvent(const std::string& flow);
    // "resource_coin": coins gained or spent, with the reason ("Fish", "CoinShop", a video's situation).
    static void SendCoinsUpdateEvent(const std::string& reason, int num);
    // "resource_fish": a fish bought (+1) or sold (-1), with the reason ("Buy", "Sell").
    static void SendFishUpdateEvent(const std::string& reason, int num, int fishID);
    // "shop_click": the coin shop's entry reason and the pack pressed ("0" for none).
    static void SendPurchaseShopEvent(const std::string& entry, const std::string& item);
    // "resource_fishfood": fish food gained, with the reason.
    static void SendFishfoodGetEvent(const std::string& reason, int num);
    // "game_rate" with the stars chosen (0 when the window was closed without a choice).
    static void SendRateEvent(int stars);
    static void SendEvent(const std::string& key, const TAProperties& prop, const std::string& appId = "");
    static void SendUserProps(TAEventType type, const std::string& key, const TAValue& value,
                              const std::string& appId = "");
    // "fish_tap" with the fish id, the player's six-digit level and the reaction code.
    static void SendFishTapEvent(const std::string& id, const std::string& level,
                                 const std::string& actionIndex);
    // "funnel_window": a window shown ("popup") or one of its buttons pressed ("click").
    static void SendWindowPopupEvent(const std::string& window);
    static void SendButtonClickEvent(const std::string& window, const std::string& button);
    // "game_fail" and "game_finish" of a deal given up, with its game id and why it ended.
    static void SendFailEvent(const std::string& roundId);
    static void SendGameFinishEvent(const std::string& roundId, const std::string& reason);
    // "resource_fishfood_sink": one feeding, with the hungry fish of the tank.
    static void SendFishfoodSinkEvent(int hungryFishNum, int changeNum);
    // "purchase": a store result ("fail") for a product.
    static void SendPurchaseEvent(const std::string& productId, const std::string& result);
};

}  // namespace KelvaraGame
