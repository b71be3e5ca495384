#pragma once
// Game-wide numbers, free coins by day of play, coin packs and celebration templates.
#include <array>
#include <string>
#include <vector>

#include "data/CsvReader.h"

class MiscInfo {
public:
    int watchADInLobby = 0;  // replaced at load by today's free-coin amount
    int winAddExp = 0;
    int winAddCoin = 0;
    int fishFoodPrice = 0;
    float sellFishRate = 0;  // share withheld when a fish is sold
    int starLimitNum = 0;    // star chests a day
    int StartCoins = 0;

    static const auto& CsvFields() {
        static const std::array<CsvField<MiscInfo>, 7> fields{{
            {"watchADInLobby", &MiscInfo::watchADInLobby},
            {"winAddExp", &MiscInfo::winAddExp},
            {"winAddCoin", &MiscInfo::winAddCoin},
            {"fishFoodPrice", &MiscInfo::fishFoodPrice},
            {"sellFishRate", &MiscInfo::sellFishRate},
            {"starLimitNum", &MiscInfo::starLimitNum},
            {"StartCoins", &MiscInfo::StartCoins},
        }};
        return fields;
    }
};

class FreeCoinInfo {
public:
    int day = 0;  // day of play, from 1
    int coinNum = 0;

    static const auto& CsvFields() {
        static const std::array<CsvField<FreeCoinInfo>, 2> fields{{
            {"day", &FreeCoinInfo::day},
            {"coinNum", &FreeCoinInfo::coinNum},
        }};
        return fields;
    }
};

// One coin pack of the store. The three sprites are "atlas,sprite" texts.
class CoinShopInfo {
public:
    int id = 0;
    std::string name;
    int index = 0;
    int coinNum = 0;
    float cashPrice = 0;
    std::string tag;
    std::vector<std::string> tagArr;
    std::string tagValue;
    std::vector<std::string> tagValueArr;
    std::string iconName;
    std::vector<std::string> iconNameArr;
    std::string platformID;  // the store product id

    static const auto& CsvFields() {
        static const std::array<CsvField<CoinShopInfo>, 12> fields{{
            {"id", &CoinShopInfo::id},
            {"name", &CoinShopInfo::name},
            {"index", &CoinShopInfo::index},
            {"coinNum", &CoinShopInfo::coinNum},
            {"cashPrice", &CoinShopInfo::cashPrice},
            {"tag", &CoinShopInfo::tag},
            {"tagArr", nullptr},
            {"tagValue", &CoinShopInfo::tagValue},
            {"tagValueArr", nullptr},
            {"iconName", &CoinShopInfo::iconName},
            {"iconNameArr", nullptr},
            {"platformID", &CoinShopInfo::platformID},
        }};
        return fields;
    }
};

// A win-celebration template: its path resource under "Solitaire/PathEditorData/PathPrefabs/".
class ResultAnimationInfo {
public:
    int id = 0;
    std::string view;

    static const auto& CsvFields() {
        static const std::array<CsvField<ResultAnimationInfo>, 2> fields{{
            {"id", &ResultAnimationInfo::id},
            {"view", &ResultAnimationInfo::view},
        }};
        return fields;
    }
};
