#pragma once
// The reason texts of the coin and fish change events.
namespace TEAEventType {
inline constexpr const char* Fish = "Fish";
inline constexpr const char* FishChangeSell = "Sell";
inline constexpr const char* FishChangeBuy = "Buy";
inline constexpr const char* CoinShopItem = "CoinShop";
inline constexpr const char* CoinOldPlayerGiveback = "OldPlayerGiveback";
inline constexpr const char* FishOldPlayerGiveback = "OldPlayerGiveback";
}  // namespace TEAEventType
