#pragma once
// The player's saved records: progress, settings, owned fish and owned decorations.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

class UserData {
public:
    double Coin = 20.0;  // replaced by the misc table's StartCoins for a new player
    int Level = 1;
    double Exp = 0;
    double Star = 0;
    double CurStar = 0;  // toward the current star chest
    int FishFoodNum = 0;
    int RestartItemNum = 0;
    std::vector<int> SceneIDs{1};
    int CurSceneID = 1;
    int CurStarBoxID = 1;
    std::vector<int> LevelBoxIDs;  // level chests to open, oldest first; may repeat
    int Cup = 0;
    // Daily-challenge cups: year x 100 + month -> day -> 1.
    std::map<int, std::map<int, int>> CurMonthCups;
    double BestScore = 0;
    double BestTime = 0;
    double BestMove = 0;
    std::map<int, int> buyFishCount;  // fish id -> purchases
    int GuideStep = 0;
    float versionCode = 0;
    int isNewPlayer = 1;
    int PlayerNewOld = 0;
    int isShowNewPlayerWnd = 1;
    int isUsedHelpMagic = 0;
    int isGetLevelUpReward = 0;
};

class SettingData {
public:
    class Skin {
    public:
        int id = 1;
        std::string rank = "0";
        std::string suit = "0";
        std::string pattern = "0";
        std::string cardBack = "Card-Back-BG-01";
    };

    int sound = 1;
    int music = 0;
    int draw3 = 0;
    int leftHand = 0;
    int autoGuide = 1;
    Skin skin;
};

// One owned fish. uid is the decimal text of its creation time in Unix seconds.
class FishData {
public:
    FishData() = default;
    FishData(std::string uid_, int id_, std::string name_)
        : uid(std::move(uid_)), id(id_), hunger(10), eatTime(uid), name(std::move(name_)), sceneID(-1) {}

    std::string uid;
    int id = 0;
    int hunger = 0;
    std::string eatTime;  // time stamp text of the last meal
    std::string name;
    int sceneID = 0;  // -1 while put away
};

// One owned decoration.
class ArchitectureData {
public:
    ArchitectureData() = default;
    ArchitectureData(std::string uid_, int id_) : uid(std::move(uid_)), id(id_) {}

    std::string uid;
    int id = 0;
    int isScene = -1;  // 1 once put away from its tank
    int sceneID = 0;
    double scale = 1.0;
    std::optional<std::array<double, 3>> pos;  // unset until first placed
    int rotate = 0;                            // 0 or 180
    bool isInit = false;                       // this run only: show in place, without the drop-in
};
