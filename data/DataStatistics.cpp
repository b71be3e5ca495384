#include "data/DataStatistics.h"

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

namespace {

// Seconds up to the last day of year 9999: any later stamp is damage.
constexpr int64_t kLastStamp = 253402300799;

// Numbers a played game can hold; anything else takes its new-record value.
void CheckSaved(DataStatistics::DataStatisticsSave& s, SaveDamage& damage, int64_t now) {
    const DataStatistics::DataStatisticsSave fresh;
    damage.Limit(s.playtimes, 0, SaveDamage::kMaxCount, "playtimes", fresh.playtimes);
    damage.Limit(s.winTimes, 0, SaveDamage::kMaxCount, "winTimes", fresh.winTimes);
    damage.Limit(s.roundOrder, 0, SaveDamage::kMaxCount, "roundOrder", fresh.roundOrder);
    damage.Limit(s.lastPlayLevelId, -1, SaveDamage::kMaxCount, "lastPlayLevelId", fresh.lastPlayLevelId);
    damage.Limit(s.lastPlayLevelType, KelvaraGame::Define::NORMAL, KelvaraGame::Define::DAILY,
                 "lastPlayLevelType", fresh.lastPlayLevelType);
    // A record always has its first start; one without it starts counting days now.
    damage.Limit(s.firstLoginTimestamp, int64_t{1}, kLastStamp, "firstLoginTimestamp", now);
    damage.Limit(s.lastLoginTimestamp, int64_t{0}, kLastStamp, "lastLoginTimestamp",
                 fresh.lastLoginTimestamp);
}

}  // namespace

void DataStatistics::InitData() {
    // An unreadable record is logged, kept aside, and replaced by a fresh one; a damaged
    // field takes its new-record value.
    const int64_t now = KelvaraGame::Utils::GetTimeStamp(true);
    auto loaded = GameSaveData::Load<DataStatisticsSave>(
        "DataStatistics", [now](DataStatisticsSave& s, SaveDamage& damage) { CheckSaved(s, damage, now); });
    if (loaded) {
        dataSave = *loaded;
        dataSave.version = DataStatisticsSave::VERSION;
    } else {
        dataSave = DataStatisticsSave();
        dataSave.firstLoginTimestamp = now;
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
        dataSave.roundOrder = AddToCount(dataSave.roundOrder, 1);
        HooksSeam::Call<&Hooks::SendUserPropsSet>("game_progress", dataSave.roundOrder, "");
    }
    dataSave.lastPlayLevelType = type;
    dataSave.lastPlayLevelId = rid;
    dataSave.playtimes = AddToCount(dataSave.playtimes, 1);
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
