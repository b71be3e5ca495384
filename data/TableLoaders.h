#pragma once
// Turns each table's text into its records, with every rule a loader checks. Each function
// throws CsvError naming the table, the line and the column of the first fault; keys are
// checked unique here, so the table manager can file the records as they come.
#include <string>
#include <string_view>
#include <vector>

#include "data/BehaviorInfo.h"
#include "data/FishInfo.h"
#include "data/LevelInfo.h"
#include "data/MiscInfo.h"
#include "data/SceneInfo.h"
#include "data/StarBoxInfo.h"

namespace tables {

// Highest number of a numbered column group ("prizeType1" .. "prizeType9").
constexpr int kMaxGroups = 9;
constexpr int kMaxFishPrices = 19;
// The shop charges the price at the purchase count, which stops at 4: five prices a fish.
constexpr int kMinFishPrices = 5;
// A chest window has layouts for one, two and three prize tiles.
constexpr int kMaxChestPrizes = 3;
// When the next star chest has no row, the game draws one of these ids.
constexpr int kFirstRandomStarBox = 11;
constexpr int kLastRandomStarBox = 20;

MiscInfo ParseMiscConfig(std::string_view text, const std::string& source);
std::vector<FishInfo> ParseFishConfig(std::string_view text, const std::string& source);
std::vector<ArchitectureInfo> ParseArchitectureConfig(std::string_view text, const std::string& source);
std::vector<BehaviorInfo> ParseBehaviorConfig(std::string_view text, const std::string& source);
std::vector<ResultAnimationInfo> ParseResultAnimationConfig(std::string_view text, const std::string& source);
std::vector<CoinShopInfo> ParseCoinShopConfig(std::string_view text, const std::string& source);
std::vector<FishShopInfo> ParseFishShopConfig(std::string_view text, const std::string& source);
// A level row with its key, the first cell: the level number GetLevelInfo finds it by.
struct LevelRow {
    int key = 0;
    LevelInfo info;
};
std::vector<LevelRow> ParseLevelConfig(std::string_view text, const std::string& source);
std::vector<GiftBagInfo> ParseGiftBagConfig(std::string_view text, const std::string& source);
// A decoration or tank a level chest grants, with the cell that names it.
struct PrizeRef {
    int box = 0, type = 0, id = 0;
    int line = 0, column = 0;
};
// Also lists the decorations and tanks the chests grant, for the check against their tables.
std::vector<LevelBoxInfo> ParseLevelBoxConfig(std::string_view text, const std::string& source);
std::vector<LevelBoxInfo> ParseLevelBoxConfigWithRefs(std::string_view text, const std::string& source,
                                                      std::vector<PrizeRef>& refs);
std::vector<StarBoxInfo> ParseStarBoxConfig(std::string_view text, const std::string& source);
std::vector<SceneInfo> ParseSceneConfig(std::string_view text, const std::string& source);
FishPropertyInfo ParseFishPropertyConfig(std::string_view text, const std::string& source);
std::vector<FreeCoinInfo> ParseFreeCoinConfig(std::string_view text, const std::string& source);

// The guide steps a behaviour's presentGuide covers: first value up to, not including, the last.
std::vector<int> GuideStepsOf(const BehaviorInfo& info);

// A number in plain decimal form with "." as the point (no exponent, no trailing zeros).
std::string PlainNumber(double value);

// Text split at commas, empty pieces kept.
std::vector<std::string> SplitText(std::string_view text);

}  // namespace tables
