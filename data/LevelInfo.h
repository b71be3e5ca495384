#pragma once
// The level table's record and the item codes that prizes and unlocks share with the chests.
#include <vector>

// What a prize or an unlock grants.
enum eItemType {
    eItemType_coin = 0,
    eItemType_exp = 1,
    eItemType_star = 2,
    eItemType_fish = 3,  // by fish id
    eItemType_fishFood = 4,
    eItemType_restartItem = 5,
    eItemType_starBox = 6,   // by star-chest id
    eItemType_levelBox = 7,  // by level-chest id
    eItemType_building = 8,  // by decoration id
    eItemType_scene = 9,     // by tank id
};

// One level: the experience to the next one, what reaching it grants and what it unlocks.
// Entry k of the prize lists (and of the unlock lists) belong together.
class LevelInfo {
public:
    int level = 0;
    double needExp = 0;
    std::vector<int> prizeTypes;
    std::vector<int> prizeIDs;
    std::vector<double> prizeNums;
    std::vector<int> unlockTypes;
    std::vector<int> unlockIDs;
};
