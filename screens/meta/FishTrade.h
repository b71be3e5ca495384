#pragma once
// What a fish costs, what it sells for and whether a tank has room: the one place the
// shop, the preview, the sell screen and the tank list ask, so they never disagree.
#include <map>
#include <optional>
#include <string>

#include "data/FishInfo.h"
#include "data/UserData.h"

namespace FishTrade {

// The guide gives one fish away: at its BuyFish step, and buying it ends that step.
bool IsGuideFree(int guideStep);
// The price of the next purchase: the row's price at the purchase count (capped at 4),
// 0 while the guide gives the fish; none when the row lists no price at that count.
std::optional<int> Price(const FishShopInfo& row, int buyCount, int guideStep);
// The coins a fish sells for: the share of its first price that is not withheld, rounded up.
// The rate is read to six decimals, so 0.9 of 10 keeps exactly 1 and not 1.0000002.
int SaleValue(float sellFishRate, const FishShopInfo& row);
// The player's fish records that live in a tank (saved records, not the fish on screen).
int FishInTank(const std::map<std::string, FishData>& fish, int sceneID);
// The decoration row that stands for slot (0 to 4) of a tank.
int SlotDecorationID(int sceneID, int slot);
// Whether the player owns the decoration of that row.
bool OwnsDecoration(const std::map<std::string, ArchitectureData>& owned, int decorationID);

}  // namespace FishTrade
