#pragma once
// Tanks and the decorations placed in them.
#include <array>
#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "engine/Math.h"

// One tank.
class SceneInfo {
public:
    int id = 0;
    std::string name;  // localisation key
    int fishCount = 0;
    std::string initResIDs;                // decoration ids, comma-separated
    std::vector<int> initArchitectureIDs;  // from initResIDs
    std::string uiRes;                     // "atlas,sprite"
    std::vector<std::string> uiResPath;    // uiRes split at commas
    int unlockLevel = 0;

    static const auto& CsvFields() {
        static const std::array<CsvField<SceneInfo>, 8> fields{{
            {"id", &SceneInfo::id},
            {"name", &SceneInfo::name},
            {"fishCount", &SceneInfo::fishCount},
            {"initResIDs", &SceneInfo::initResIDs},
            {"initArchitectureIDs", nullptr},
            {"uiRes", &SceneInfo::uiRes},
            {"uiResPath", nullptr},
            {"unlockLevel", &SceneInfo::unlockLevel},
        }};
        return fields;
    }
};

// One decoration. Tank t's five slots are the ids t x 100 + 1 to t x 100 + 5.
class ArchitectureInfo {
public:
    int id = 0;
    std::string initPos;  // "x,y,z"
    engine::Vec2 pos;     // not read
    engine::Vec3 targetPos;
    double cost = 0;
    double sell = 0;
    int isCross = 0;
    std::string view;                     // model under "Fish/Architecture/"
    std::string uiView;                   // "atlas,sprite"
    std::vector<std::string> uiViewPath;  // uiView split at commas
    int sceneID = 0;
    int unlockLevel = 0;  // negative: part of the tank itself

    static const auto& CsvFields() {
        static const std::array<CsvField<ArchitectureInfo>, 12> fields{{
            {"id", &ArchitectureInfo::id},
            {"initPos", &ArchitectureInfo::initPos},
            {"pos", nullptr},
            {"targetPos", nullptr},
            {"cost", &ArchitectureInfo::cost},
            {"sell", &ArchitectureInfo::sell},
            {"isCross", &ArchitectureInfo::isCross},
            {"view", &ArchitectureInfo::view},
            {"uiView", &ArchitectureInfo::uiView},
            {"uiViewPath", nullptr},
            {"sceneID", &ArchitectureInfo::sceneID},
            {"unlockLevel", &ArchitectureInfo::unlockLevel},
        }};
        return fields;
    }
};
