/*
 * Holds the texts sent as the reason for a gain or loss of a resource. The values are not unique:
 * StarBox, FishChangeStarBox and FishFoodChangeStarBox all read "StarBox", and both giveback
 * constants read "OldPlayerGiveback", so a report needs the resource as well as the reason to tell
 * them apart.
 */
#pragma once
// The reason texts of the resource change events ("change_type").
namespace TEAEventType {
inline constexpr const char* Level = "Level";
inline constexpr const char* Fish = "Fish";
inline constexpr const char* FishFood = "FishFood";
inline constexpr const char* Original = "Original";
inline constexpr const char* StarBox = "StarBox";
inline constexpr const char* LevelDouble = "LevelDouble";
inline constexpr const char* StarBoxDouble = "StarBoxDouble";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* CoinShopItem = "CoinShop";
inline constexpr const char* CoinOldPlayerGiveback = "OldPlayerGiveback";
inline constexpr const char* FishChangeBuy = "Buy";
inline constexpr const char* FishChangeSell = "Sell";
inline constexpr const char* FishChangeStarBox = "StarBox";
inline constexpr const char* FishOldPlayerGiveback = "OldPlayerGiveback";
inline constexpr const char* FishFoodChangeBuy = "Buy";
inline constexpr const char* FishFoodChangeStarBox = "StarBox";
}  // namespace TEAEventType
