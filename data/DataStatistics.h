#pragma once
// Counts the deals started: roundOrder (distinct catalogue levels started) picks the next
// level and switches features on after the first deals; the last level started lets a
// restart replay it. Hears "start_game" on the game's bus.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Seam.h"
#include "framework/CardDefine.h"
#include "framework/GameSaveData.h"
#include "framework/Singleton.h"

class DataStatistics : public Singleton<DataStatistics> {
public:
    class DataStatisticsSave {
    public:
        static inline int VERSION = 0;

        bool isRated = false;
        int playtimes = 0;
        int64_t firstLoginTimestamp = 0;
        int winTimes = 0;
        int64_t lastLoginTimestamp = 0;
        int lastPlayLevelId = -1;
        KelvaraGame::Define::LevelType lastPlayLevelType = KelvaraGame::Define::NORMAL;
        int roundOrder = 0;
        int version = VERSION;
    };

    // What the statistics ask of the layers above; app/ installs it at start.
    struct Hooks {
        static constexpr const char* seamName = "DataStatistics.Hooks";
        // TAEvent::SendUserProps with the set operation: key, value, extra.
        std::function<void(const std::string& key, int value, const std::string& extra)> SendUserPropsSet;
        // GameController.IsGaming.
        std::function<bool()> IsGaming;
        // Marks the running game failed and restarts it through the play controller.
        std::function<void()> RestartRunningGame;
    };
    using HooksSeam = engine::Seam<Hooks>;

    void Awake() override;
    void InitData();
    void StartGame(int rid, KelvaraGame::Define::LevelType type);
    void TestToolSetOrder(int levelID, int order);
    bool IsFirstPlay() const { return dataSave.playtimes == 1; }
    void SetRated();
    int64_t GetPlayDay() const;

    int roundOrder() const { return dataSave.roundOrder; }
    int lastPlayLevelId() const { return dataSave.lastPlayLevelId; }
    KelvaraGame::Define::LevelType lastPlayLevelType() const { return dataSave.lastPlayLevelType; }
    int playTimes() const { return dataSave.playtimes; }
    bool isRated() const { return dataSave.isRated; }

    DataStatisticsSave dataSave;
    int64_t todayTimestamp = 0;
    std::string keyData;

private:
    void Save();
    engine::ListenerToken mStartGame;
};

SAVE_RECORD_FIELDS(DataStatistics::DataStatisticsSave, isRated, playtimes, firstLoginTimestamp, winTimes,
                   lastLoginTimestamp, lastPlayLevelId, lastPlayLevelType, roundOrder, version)
