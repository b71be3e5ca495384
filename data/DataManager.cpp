#include "data/DataManager.h"

#include <algorithm>

#include "data/ClientManager.h"
#include "data/CsvReader.h"
#include "data/TableLoaders.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

enum Load : size_t {
    kMisc,
    kFish,
    kArchitecture,
    kBehavior,
    kResultAnimation,
    kCoinShop,
    kFishShop,
    kLevel,
    kGiftBag,
    kLevelBox,
    kStarBox,
    kScene,
    kFishProperty,
    kVideoMethods,
    kFreeCoin,
    kLoadCount
};

template <class K, class T>
void Fill(InfoTable<K, T>& table, std::vector<T> rows, K (*key)(const T&), const std::string& source) {
    table = InfoTable<K, T>();
    for (auto& row : rows) {
        const K k = key(row);
        // The loaders refuse repeated keys with the line; this only guards the tables' own rule.
        if (!table.Add(k, std::make_shared<T>(std::move(row))))
            throw CsvError(source, 0, 0, "a key is repeated");
    }
}

template <class T>
int IdOf(const T& row) {
    return row.id;
}

template <class K, class T>
std::vector<const T*> RowsOf(const InfoTable<K, T>& table) {
    std::vector<const T*> out;
    out.reserve(table.size());
    for (const auto& row : table.rows()) out.push_back(row.get());
    return out;
}

}  // namespace

const std::vector<std::string>& DataManager::ResourcePaths() {
    static const std::vector<std::string> paths{"csv/MiscConfig",
                                                "csv/FishConfig",
                                                "csv/ArchitectureConfig",
                                                "csv/BehaviorConfig",
                                                "csv/ResultAnimationConfig",
                                                "csv/CoinShopConfig",
                                                "csv/FishShopConfig",
                                                "csv/LevelConfig",
                                                "csv/GiftBagConfig",
                                                "csv/LevelBoxConfig",
                                                "csv/StarBoxConfig",
                                                "csv/SceneConfig",
                                                "csv/FishPropertyConfig",
                                                "csv/json/VideoMethods",
                                                "csv/FreeCoinConfig"};
    return paths;
}

engine::Task<bool> DataManager::Init() {
    auto miscDone = std::make_shared<engine::Completion<>>();
    std::vector<engine::Task<void>> loads;
    loads.reserve(kLoadCount);
    // Each load asks for its resource before the next one starts, so the requests reach
    // the loader in table order; they complete in whatever order the resources arrive.
    for (size_t i = 0; i < kLoadCount; ++i) loads.push_back(LoadOne(i, miscDone));
    co_await engine::WhenAll(std::move(loads));
    CheckTablesAgree();
    mLoaded = true;
    if (auto* client = ClientManager::Peek()) client->CheckAgainstTables(*this);
    co_return true;
}

engine::Task<void> DataManager::LoadOne(size_t index, std::shared_ptr<engine::Completion<>> miscDone) {
    const std::string& path = ResourcePaths()[index];
    try {
        auto asset = co_await engine::Resources::LoadAsync<engine::TextAsset>(path);
        if (!asset) throw CsvError(path, 0, 0, "the resource is missing");
        Apply(index, asset->text());
    } catch (...) {
        // A failed misc load must still let the free-coin load finish, so WhenAll ends.
        if (index == kMisc) miscDone->SetError(std::current_exception());
        throw;
    }
    if (index == kMisc) miscDone->SetResult();
    if (index == kFreeCoin) {
        // Today's amount goes into the misc row, so it waits for that row.
        co_await *miscDone;
        ApplyTodayFreeCoin();
    }
}

void DataManager::LoadFromTexts(const std::function<std::optional<std::string>(const std::string&)>& textOf) {
    for (size_t i = 0; i < kLoadCount; ++i) {
        auto text = textOf(ResourcePaths()[i]);
        if (!text) throw CsvError(ResourcePaths()[i], 0, 0, "the resource is missing");
        Apply(i, *text);
    }
    ApplyTodayFreeCoin();
    CheckTablesAgree();
    mLoaded = true;
    if (auto* client = ClientManager::Peek()) client->CheckAgainstTables(*this);
}

// A fish a level unlocks is bought and sold through its shop entry, found by the fish id;
// a shop that lost that row could never sell it.
void DataManager::CheckTablesAgree() const {
    for (const auto& level : mLevelAllInfo.rows())
        for (size_t k = 0; k < level->unlockIDs.size(); ++k)
            if (level->unlockTypes[k] == eItemType_fish && !GetFishShopInfo(level->unlockIDs[k]))
                throw CsvError(ResourcePaths()[kFishShop], mFishShopEndLine, 1,
                               "no row sells fish " + std::to_string(level->unlockIDs[k]) + ", which level " +
                                   std::to_string(level->level) + " unlocks; its entry's id is the fish id");
    // The tank list shows five decoration slots per tank, slot i being row t x 100 + i + 1.
    for (const auto& scene : mSceneAllInfo.rows())
        for (int slot = 1; slot <= 5; ++slot) {
            const int id = scene->id * 100 + slot;
            const ArchitectureInfo* deco = GetArchitectureInfo(id);
            if (!deco)
                throw CsvError(ResourcePaths()[kArchitecture], mArchitectureEndLine, 1,
                               "no decoration row " + std::to_string(id) + " for slot " +
                                   std::to_string(slot) + " of tank " + std::to_string(scene->id));
            if (deco->sceneID != scene->id)
                throw CsvError(ResourcePaths()[kArchitecture], mArchitectureEndLine, 1,
                               "decoration " + std::to_string(id) + " is slot " + std::to_string(slot) +
                                   " of tank " + std::to_string(scene->id) + " but names tank " +
                                   std::to_string(deco->sceneID));
        }
    // A level chest's tile and pay-out read the decoration's or the tank's row; a tank id
    // written where a decoration belongs (or the other way) would show and pay nothing.
    for (const auto& ref : mLevelBoxRefs) {
        const bool tank = ref.type == eItemType_scene;
        if (tank ? GetSceneInfo(ref.id) != nullptr : GetArchitectureInfo(ref.id) != nullptr) continue;
        throw CsvError(ResourcePaths()[kLevelBox], ref.line, ref.column,
                       "level chest " + std::to_string(ref.box) + " grants " +
                           (tank ? "tank " : "decoration ") + std::to_string(ref.id) + ", which the " +
                           (tank ? "tank" : "decoration") + " table does not hold");
    }
}

void DataManager::Apply(size_t index, const std::string& text) {
    const std::string& source = ResourcePaths()[index];
    switch (index) {
        case kMisc: {
            mMiscInfo = tables::ParseMiscConfig(text, source);
            // A new player starts with the table's coins; stored with the record's next save.
            if (auto* client = ClientManager::Instance()) client->ApplyStartCoins(mMiscInfo.StartCoins);
            break;
        }
        case kFish:
            Fill<int, FishInfo>(mFishAllInfo, tables::ParseFishConfig(text, source), &IdOf<FishInfo>, source);
            break;
        case kArchitecture:
            Fill<int, ArchitectureInfo>(mArchitectureAllInfo, tables::ParseArchitectureConfig(text, source),
                                        &IdOf<ArchitectureInfo>, source);
            mArchitectureEndLine = static_cast<int>(csv::SplitLines(text).size()) + 1;
            break;
        case kBehavior: {
            Fill<int, BehaviorInfo>(mBehaviorAllInfo, tables::ParseBehaviorConfig(text, source),
                                    &IdOf<BehaviorInfo>, source);
            mBehaviorAllInfoGuideStep.clear();
            for (const auto& row : mBehaviorAllInfo.rows())
                for (int step : tables::GuideStepsOf(*row))
                    mBehaviorAllInfoGuideStep[step].push_back(row.get());
            break;
        }
        case kResultAnimation:
            Fill<int, ResultAnimationInfo>(mResultAnimationAllInfo,
                                           tables::ParseResultAnimationConfig(text, source),
                                           &IdOf<ResultAnimationInfo>, source);
            break;
        case kCoinShop:
            Fill<std::string, CoinShopInfo>(
                mCoinShopAllInfo, tables::ParseCoinShopConfig(text, source),
                +[](const CoinShopInfo& c) { return c.platformID; }, source);
            break;
        case kFishShop:
            Fill<int, FishShopInfo>(mFishShopAllInfo, tables::ParseFishShopConfig(text, source),
                                    &IdOf<FishShopInfo>, source);
            mFishShopEndLine = static_cast<int>(csv::SplitLines(text).size()) + 1;
            break;
        case kLevel: {
            mLevelAllInfo = {};
            mLevelAllInfoWhenFishIDAsKey = {};
            mLevelAllInfoWhenSceneIDAsKey = {};
            for (auto& row : tables::ParseLevelConfig(text, source)) {
                auto shared = std::make_shared<LevelInfo>(std::move(row.info));
                for (size_t k = 0; k < shared->unlockIDs.size(); ++k) {
                    if (shared->unlockTypes[k] == eItemType_fish)
                        mLevelAllInfoWhenFishIDAsKey.Add(shared->unlockIDs[k], shared);
                    if (shared->unlockTypes[k] == eItemType_scene)
                        mLevelAllInfoWhenSceneIDAsKey.Add(shared->unlockIDs[k], shared);
                }
                // Reader B keeps first cells unique, so the key is always new here.
                mLevelAllInfo.Add(row.key, shared);
            }
            break;
        }
        case kGiftBag:
            Fill<int, GiftBagInfo>(mGiftBagAllInfo, tables::ParseGiftBagConfig(text, source),
                                   &IdOf<GiftBagInfo>, source);
            break;
        case kLevelBox:
            mLevelBoxRefs.clear();
            Fill<int, LevelBoxInfo>(mLevelBoxAllInfo,
                                    tables::ParseLevelBoxConfigWithRefs(text, source, mLevelBoxRefs),
                                    &IdOf<LevelBoxInfo>, source);
            break;
        case kStarBox:
            Fill<int, StarBoxInfo>(mStarBoxAllInfo, tables::ParseStarBoxConfig(text, source),
                                   &IdOf<StarBoxInfo>, source);
            break;
        case kScene:
            Fill<int, SceneInfo>(mSceneAllInfo, tables::ParseSceneConfig(text, source), &IdOf<SceneInfo>,
                                 source);
            break;
        case kFishProperty:
            mFishPropertyInfo = tables::ParseFishPropertyConfig(text, source);
            break;
        case kVideoMethods: {
            std::string why;
            auto schedule = TwAdDataRoot::FromJson(text, &why);
            if (!schedule) throw CsvError(source, 0, 0, "not a video-offer schedule: " + why);
            // A remote schedule that arrived first wins.
            if (!mTwAdDataRoot) mTwAdDataRoot = std::make_shared<const TwAdDataRoot>(std::move(*schedule));
            break;
        }
        case kFreeCoin:
            mFreeCoinAllInfo = tables::ParseFreeCoinConfig(text, source);
            break;
        default:
            break;
    }
}

void DataManager::ApplyTodayFreeCoin() {
    int day = 1;
    if (auto* client = ClientManager::Instance()) day = client->AdsMethodsData().dayNum;
    mMiscInfo.watchADInLobby = GetFreeCoinNum(day);
}

std::vector<const FishShopInfo*> DataManager::GetFishShopAllInfo() const {
    return RowsOf(mFishShopAllInfo);
}
std::vector<const CoinShopInfo*> DataManager::GetCoinShopAllInfo() const {
    return RowsOf(mCoinShopAllInfo);
}
std::vector<const SceneInfo*> DataManager::GetSceneAllInfo() const {
    return RowsOf(mSceneAllInfo);
}
std::vector<const FishInfo*> DataManager::GetFishAllInfo() const {
    return RowsOf(mFishAllInfo);
}
std::vector<const ArchitectureInfo*> DataManager::GetArchitectureAllInfo() const {
    return RowsOf(mArchitectureAllInfo);
}
std::vector<const LevelInfo*> DataManager::GetLevelAllInfo() const {
    return RowsOf(mLevelAllInfo);
}
std::vector<const LevelBoxInfo*> DataManager::GetLevelBoxAllInfo() const {
    return RowsOf(mLevelBoxAllInfo);
}
std::vector<const StarBoxInfo*> DataManager::GetStarBoxAllInfo() const {
    return RowsOf(mStarBoxAllInfo);
}
std::vector<const BehaviorInfo*> DataManager::GetBehaviorAllInfo() const {
    return RowsOf(mBehaviorAllInfo);
}
std::vector<const ResultAnimationInfo*> DataManager::GetResultAnimAllInfo() const {
    return RowsOf(mResultAnimationAllInfo);
}

void DataManager::SetAdsMethodsData(TwAdDataRoot root) {
    mTwAdDataRoot = std::make_shared<const TwAdDataRoot>(std::move(root));
}

bool DataManager::SetAdsMethodsDataFromRemote(const std::string& text) {
    std::string why;
    auto schedule = TwAdDataRoot::FromJson(text, &why);
    if (!schedule) {
        // The boot keeps only errors in the log, and this is worth a look there.
        engine::Log::Error("DataManager: remote \"tw_video_method\" ignored (" + why +
                           "); the current video-offer schedule stays");
        return false;
    }
    SetAdsMethodsData(std::move(*schedule));
    return true;
}

// One call may raise several levels. While the level-change events run, the stored
// experience is still the amount from before this call; the remainder is stored once, at
// the end. Past the last row the level stays where it is and experience keeps growing.
void DataManager::GetLevelWhenAddExp() {
    auto* client = ClientManager::Instance();
    if (!client) return;
    double exp = client->UserData().Exp;
    int level = client->UserData().Level;
    const LevelInfo* row = GetLevelInfo(level);
    auto logGap = [](int lv, double e) {
        engine::Log::Warning("等级表出错！ level: " + std::to_string(lv) + " exp: " + tables::PlainNumber(e));
    };
    // Past the table's last level experience gathers no more: it is capped at 0 here, where
    // levels are raised, so nothing that only shows it has to write the record.
    if (!row) {
        logGap(level, exp);
        client->UserData().Exp = 0;
        client->SaveUserData();
        return;
    }
    while (exp >= row->needExp) {
        client->LevelUp();
        ++level;
        const double need = row->needExp;
        row = GetLevelInfo(level);
        exp -= need;
        if (!row) {
            logGap(level, exp);
            exp = 0;
            break;
        }
    }
    client->UserData().Exp = exp;
    client->SaveUserData();
}

const LevelInfo* DataManager::GetLevelInfoByReachLevel(int level) const {
    for (int n = level;; ++n) {
        const LevelInfo* row = GetLevelInfo(n);
        if (!row) return nullptr;
        if (!row->unlockIDs.empty() &&
            (row->unlockTypes[0] == eItemType_fish || row->unlockTypes[0] == eItemType_scene))
            return row;
    }
}

const LevelInfo* DataManager::GetLevelInfoByReachLevelToUnlock(int level) const {
    for (int n = level;; ++n) {
        const LevelInfo* row = GetLevelInfo(n);
        if (!row) return nullptr;
        if (!row->prizeIDs.empty() &&
            (row->prizeTypes[0] == eItemType_levelBox || row->prizeTypes[0] == eItemType_coin))
            return row;
    }
}

bool DataManager::CheckIsUnLockSceneByLevel(int level) const {
    for (const auto& row : mSceneAllInfo.rows())
        if (row->unlockLevel == level) return true;
    return false;
}

const std::vector<BehaviorInfo*>* DataManager::GetBehviorInfoByGuideStep(int step) {
    auto it = mBehaviorAllInfoGuideStep.find(step);
    if (it == mBehaviorAllInfoGuideStep.end()) return nullptr;
    std::stable_sort(it->second.begin(), it->second.end(), [](const BehaviorInfo* a, const BehaviorInfo* b) {
        return SortBehviorInfoList(*a, *b) < 0;
    });
    return &it->second;
}

int DataManager::GetFreeCoinNum(int day) const {
    for (const auto& row : mFreeCoinAllInfo)
        if (row.day == day) return row.coinNum;
    return mFreeCoinAllInfo.empty() ? 0 : mFreeCoinAllInfo.back().coinNum;
}

// The latest tier that applies is tried first; one whose frequency or daily limit is not
// met hands over to the tiers before it. Reaching a tier resets the chance count even when
// its daily limit is used up.
bool DataManager::GetTodayAdsMethods(const std::vector<TwAdData>& defaultList,
                                     AdsMethodData::TwAdData& counter) {
    auto* client = ClientManager::Instance();
    const int day = client ? client->AdsMethodsData().dayNum : 1;
    for (auto tier = defaultList.rbegin(); tier != defaultList.rend(); ++tier) {
        if (day < tier->day) continue;
        if (counter.frq < tier->frq) continue;
        counter.frq = 0;
        if (client) client->SaveAdsMethodsData();
        if (counter.num < tier->limit) return true;
    }
    return false;
}
