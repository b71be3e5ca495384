/*
 * Works out prices, sale values, tank room and decoration ids from its arguments, keeping no state
 * of its own.
 */
#include "screens/meta/FishTrade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/GuideManager.h"

namespace FishTrade {

bool IsGuideFree(int guideStep) {
    return guideStep == GuideManager::Step::BuyFish;
}

std::optional<int> Price(const FishShopInfo& row, int buyCount, int guideStep) {
    if (IsGuideFree(guideStep)) return 0;
    // After seven purchases index 4 is still used. A row with three prices has none from a count
    // of 3 on.
    const int index = std::clamp(buyCount, 0, 4);
    if (index >= static_cast<int>(row.coinPrices.size())) return std::nullopt;
    return row.coinPrices[index];
}

int SaleValue(float sellFishRate, const FishShopInfo& row) {
    if (row.coinPrices.empty()) return 0;
    constexpr int64_t kScale = 1000000;
    // Whole millionths avoid float error. Rate 0.85 on a price of 10 keeps 150000 * 10 = 1500000,
    // which rounds up to 2 coins. The clamp holds the result between 0 and the full price.
    const int64_t withheld = std::clamp<int64_t>(std::llround(double(sellFishRate) * kScale), 0, kScale);
    const int64_t kept = (kScale - withheld) * std::max(row.coinPrices[0], 0);
    return static_cast<int>((kept + kScale - 1) / kScale);
}

int FishInTank(const std::map<std::string, FishData>& fish, int sceneID) {
    return static_cast<int>(std::count_if(
        fish.begin(), fish.end(), [sceneID](const auto& kv) { return kv.second.sceneID == sceneID; }));
}

int SlotDecorationID(int sceneID, int slot) {
    // Slot 0 of tank 3 is row 301.
    return sceneID * 100 + slot + 1;
}

bool OwnsDecoration(const std::map<std::string, ArchitectureData>& owned, int decorationID) {
    return std::any_of(owned.begin(), owned.end(),
                       [decorationID](const auto& kv) { return kv.second.id == decorationID; });
}

}  // namespace FishTrade
