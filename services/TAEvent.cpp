#include "services/TAEvent.h"

#include "engine/Log.h"

namespace KelvaraGame {

void TAEvent::SendFunnelNewPlayerEvent(const std::string& flow) {
    engine::Log::Debug("[TAEvent] SendFunnelNewPlayerEvent " + flow);
}

void TAEvent::SendCoinsUpdateEvent(const std::string& reason, int num) {
    engine::Log::Debug("[TAEvent] resource_coin reason=" + reason + " num=" + std::to_string(num));
}

void TAEvent::SendFishUpdateEvent(const std::string& reason, int num, int fishID) {
    engine::Log::Debug("[TAEvent] resource_fish reason=" + reason + " num=" + std::to_string(num) +
                       " fish_id=" + std::to_string(fishID));
}

void TAEvent::SendPurchaseShopEvent(const std::string& entry, const std::string& item) {
    engine::Log::Debug("[TAEvent] shop_click entry=" + entry + " item=" + item);
}

void TAEvent::SendFishfoodGetEvent(const std::string& reason, int num) {
    engine::Log::Debug("[TAEvent] resource_fishfood reason=" + reason + " num=" + std::to_string(num));
}

void TAEvent::SendRateEvent(int stars) {
    engine::Log::Debug("[TAEvent] game_rate rate_stars=" + std::to_string(stars));
}

void TAEvent::SendEvent(const std::string& key, const TAProperties& prop, const std::string&) {
    engine::Log::Debug("[TAEvent] " + key + " with " + std::to_string(prop.size()) + " properties");
}

void TAEvent::SendUserProps(TAEventType type, const std::string& key, const TAValue& value,
                            const std::string&) {
    std::string text;
    if (const auto* i = std::get_if<int>(&value)) text = std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&value)) text = *s;
    engine::Log::Debug(std::string("[TAEvent] SendUserProps ") +
                       (type == TAEventType::ONCE  ? "once "
                        : type == TAEventType::ADD ? "add "
                                                   : "set ") +
                       key + " " + text);
}

void TAEvent::SendFishTapEvent(const std::string& id, const std::string& level,
                               const std::string& actionIndex) {
    engine::Log::Debug("[TAEvent] fish_tap fish_id=" + id + " level_id=" + level +
                       " fish_action=" + actionIndex);
}

void TAEvent::SendWindowPopupEvent(const std::string& window) {
    engine::Log::Debug("[TAEvent] funnel_window window=" + window + " action=popup");
}

void TAEvent::SendButtonClickEvent(const std::string& window, const std::string& button) {
    engine::Log::Debug("[TAEvent] funnel_window window=" + window + " action=click button=" + button);
}

void TAEvent::SendFailEvent(const std::string& roundId) {
    engine::Log::Debug("[TAEvent] game_fail game_id=" + roundId);
}

void TAEvent::SendGameFinishEvent(const std::string& roundId, const std::string& reason) {
    engine::Log::Debug("[TAEvent] game_finish game_id=" + roundId + " reason=" + reason);
}

void TAEvent::SendFishfoodSinkEvent(int hungryFishNum, int changeNum) {
    engine::Log::Debug("[TAEvent] SendFishfoodSinkEvent " + std::to_string(hungryFishNum) + " " +
                       std::to_string(changeNum));
}

void TAEvent::SendPurchaseEvent(const std::string& productId, const std::string& result) {
    engine::Log::Debug("[TAEvent] SendPurchaseEvent " + productId + " " + result);
}

}  // namespace KelvaraGame
