#pragma once
// Prize bundles: star chests, level chests and gift bags share one row layout.
// Entry k of the three prize lists belong together.
#include <vector>

class StarBoxInfo {
public:
    int id = 0;
    std::vector<int> prizeTypes;
    std::vector<int> prizeIDs;
    std::vector<double> prizeNums;
    int needStar = 0;
};

class LevelBoxInfo {
public:
    int id = 0;
    std::vector<int> prizeTypes;
    std::vector<int> prizeIDs;
    std::vector<double> prizeNums;
};

class GiftBagInfo {
public:
    int id = 0;
    std::vector<int> prizeTypes;
    std::vector<int> prizeIDs;
    std::vector<double> prizeNums;
};
