#include "data/DataStatistics.h"

#include <optional>

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/EventDefine.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"
#include "framework/Utils.h"

void DataStatistics::Awake() {
    InitData();
    mStartGame = Messenger::AddListener<int, KelvaraGame::Define::LevelType>(
        KelvaraGame::EventDefine::START_GAME,
        [this](int rid, KelvaraGame::Define::LevelType type) { StartGame(rid, type); });
}

void DataStatistics::InitData() {
    // An unreadable record is logged, kept aside, and replaced by a fresh one.
    const std::string text = GameSaveData::GetData("DataStatistics");
    std::optional<DataStatisticsSave> loaded;
    if (!text.empty()) {
        try {
            const SaveJson json = SaveJson::parse(text);
            if (!json.is_null()) loaded = json.get<DataStatisticsSave>();
        } catch (const std::exception& e) {
            engine::Log::Debug(std::string("InitData exception = ") + e.what());
            GameSaveData::KeepCorrupt("DataStatistics", text, e.what());
        }
    }
    if (loaded) {
        dataSave = *loaded;
        dataSave.version = DataStatisticsSave::VERSION;
    } else {
        dataSave = DataStatisticsSave();
        dataSave.firstLoginTimestamp = KelvaraGame::Utils::GetTimeStamp(true);
    }
    Save();
    // Today's local midnight, read literally; saved with the next deal.
    engine::LocalDateTime today = engine::WallClock::NowLocal();
    today.hour = today.minute = today.second = 0;
    todayTimestamp = Helper::CalendarSeconds(today);
    dataSave.lastLoginTimestamp = todayTimestamp;
}

void DataStatistics::StartGame(int rid, KelvaraGame::Define::LevelType type) {
    if (type == KelvaraGame::Define::NORMAL && rid != dataSave.lastPlayLevelId) {
        dataSave.roundOrder += 1;
        HooksSeam::Call<&Hooks::SendUserPropsSet>("game_progress", dataSave.roundOrder, "");
    }
    dataSave.lastPlayLevelType = type;
    dataSave.lastPlayLevelId = rid;
    dataSave.playtimes += 1;
    Save();
}

void DataStatistics::TestToolSetOrder(int levelID, int order) {
    dataSave.lastPlayLevelId = levelID;
    dataSave.roundOrder = order;
    if (HooksSeam::Call<&Hooks::IsGaming>()) HooksSeam::Call<&Hooks::RestartRunningGame>();
}

void DataStatistics::SetRated() {
    dataSave.isRated = true;
    Save();
}

int64_t DataStatistics::GetPlayDay() const {
    return (KelvaraGame::Utils::GetTimeStamp(true) - dataSave.firstLoginTimestamp) / 86400;
}

void DataStatistics::Save() {
    GameSaveData::Save("DataStatistics", dataSave);
}
