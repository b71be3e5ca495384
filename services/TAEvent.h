#pragma once
// The event-analytics wrapper. Until the analytics services are built, every event the game
// sends is written to the debug log as "[TAEvent] <operation> <arguments>".
#include <string>

namespace KelvaraGame {

// The operations on a user property.
enum class TAEventType { Set, Once };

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
    // A user property ("game_progress" set to the progress index).
    static void SendUserProps(TAEventType type, const std::string& key, int value, const std::string& extra);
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
