#pragma once
// Fish kinds, fish-shop entries and the shared fish tuning row.
#include <array>
#include <string>
#include <vector>

#include "data/CsvReader.h"

// One kind of fish.
class FishInfo {
public:
    struct FishTypeConst {
        static inline int Normal = 0;  // the only kind that makes a fish in the tank
    };

    int id = 0;
    std::string view;  // model under "Fish/FishPrefabs/"
    int fishType = 0;
    std::string name;         // localisation key
    double addCoin = 0;       // coins it turns into when a deal is won
    std::string description;  // localisation key
    int unlockLevel = 0;

    static const auto& CsvFields() {
        static const std::array<CsvField<FishInfo>, 7> fields{{
            {"id", &FishInfo::id},
            {"view", &FishInfo::view},
            {"fishType", &FishInfo::fishType},
            {"name", &FishInfo::name},
            {"addCoin", &FishInfo::addCoin},
            {"description", &FishInfo::description},
            {"unlockLevel", &FishInfo::unlockLevel},
        }};
        return fields;
    }
};

// One fish-shop entry; coinPrices[n] is the price after n purchases of the fish.
class FishShopInfo {
public:
    int id = 0;
    int fishID = 0;
    std::vector<int> coinPrices;
};

// The one row of fish tuning values.
class FishPropertyInfo {
public:
    float eatWaitTime = 0;
    float eatAddSpeedPre = 0;
    float eatAddSpeed = 0;
    float hungerMulSpeed = 0;
    float eatWaitDistanceFactor = 0;

    static const auto& CsvFields() {
        static const std::array<CsvField<FishPropertyInfo>, 5> fields{{
            {"eatWaitTime", &FishPropertyInfo::eatWaitTime},
            {"eatAddSpeedPre", &FishPropertyInfo::eatAddSpeedPre},
            {"eatAddSpeed", &FishPropertyInfo::eatAddSpeed},
            {"hungerMulSpeed", &FishPropertyInfo::hungerMulSpeed},
            {"eatWaitDistanceFactor", &FishPropertyInfo::eatWaitDistanceFactor},
        }};
        return fields;
    }
};
