#pragma once
// The game's design data: fifteen tables loaded once at start-up and kept as read-only
// records for the whole run. Lookups answer the shared record, or null for an id that is
// not in its table. Only the video-offer schedule is ever replaced, and only as a whole.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/AdsMethodData.h"
#include "data/BehaviorInfo.h"
#include "data/FishInfo.h"
#include "data/LevelInfo.h"
#include "data/MiscInfo.h"
#include "data/SceneInfo.h"
#include "data/StarBoxInfo.h"
#include "data/TableLoaders.h"
#include "data/TwAdData.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

// Rows by key in file order; the rows are shared with any other index that holds them.
template <class K, class T>
class InfoTable {
public:
    // False when the key is already present.
    bool Add(const K& key, std::shared_ptr<T> row) {
        if (!mByKey.emplace(key, row.get()).second) return false;
        mRows.push_back(std::move(row));
        return true;
    }
    T* Find(const K& key) const {
        auto it = mByKey.find(key);
        return it == mByKey.end() ? nullptr : it->second;
    }
    const std::vector<std::shared_ptr<T>>& rows() const { return mRows; }
    size_t size() const { return mRows.size(); }

private:
    std::vector<std::shared_ptr<T>> mRows;
    std::unordered_map<K, T*> mByKey;
};

class DataManager : public Singleton<DataManager> {
public:
    // The fifteen resources, in the order their loads start.
    static const std::vector<std::string>& ResourcePaths();

    // Starts all fifteen loads at once and awaits them together; answers true, or fails with
    // the first table's error (a CsvError naming the resource, line and column).
    engine::Task<bool> Init() override;

    const FishInfo* GetFishInfo(int id) const { return mFishAllInfo.Find(id); }
    const FishShopInfo* GetFishShopInfo(int id) const { return mFishShopAllInfo.Find(id); }
    const ArchitectureInfo* GetArchitectureInfo(int id) const { return mArchitectureAllInfo.Find(id); }
    const SceneInfo* GetSceneInfo(int id) const { return mSceneAllInfo.Find(id); }
    const LevelInfo* GetLevelInfo(int level) const { return mLevelAllInfo.Find(level); }
    const LevelInfo* GetLevelInfoByFishID(int fishID) const {
        return mLevelAllInfoWhenFishIDAsKey.Find(fishID);
    }
    const LevelInfo* GetLevelInfoBySceneID(int sceneID) const {
        return mLevelAllInfoWhenSceneIDAsKey.Find(sceneID);
    }
    const StarBoxInfo* GetStarBoxInfo(int id) const { return mStarBoxAllInfo.Find(id); }
    const LevelBoxInfo* GetLevelBoxInfo(int id) const { return mLevelBoxAllInfo.Find(id); }
    const GiftBagInfo* GetGiftBagInfo(int id) const { return mGiftBagAllInfo.Find(id); }
    const CoinShopInfo* GetCoinShopInfo(const std::string& id) const { return mCoinShopAllInfo.Find(id); }
    const ResultAnimationInfo* GetResultAnimInfoByID(int id) const {
        return mResultAnimationAllInfo.Find(id);
    }

    // Whole tables in file order, as a new list the caller may change.
    std::vector<const FishShopInfo*> GetFishShopAllInfo() const;
    std::vector<const CoinShopInfo*> GetCoinShopAllInfo() const;
    std::vector<const SceneInfo*> GetSceneAllInfo() const;
    // Also in file order; for the content checks and the developer panel.
    std::vector<const FishInfo*> GetFishAllInfo() const;
    std::vector<const ArchitectureInfo*> GetArchitectureAllInfo() const;
    std::vector<const LevelInfo*> GetLevelAllInfo() const;
    std::vector<const LevelBoxInfo*> GetLevelBoxAllInfo() const;
    std::vector<const StarBoxInfo*> GetStarBoxAllInfo() const;
    std::vector<const BehaviorInfo*> GetBehaviorAllInfo() const;
    std::vector<const ResultAnimationInfo*> GetResultAnimAllInfo() const;
    const std::vector<FreeCoinInfo>& GetFreeCoinAllInfo() const { return mFreeCoinAllInfo; }

    const MiscInfo& GetMiscInfo() const { return mMiscInfo; }
    const FishPropertyInfo& GetFishPropertyInfo() const { return mFishPropertyInfo; }
    // The current schedule; null while none is set.
    std::shared_ptr<const TwAdDataRoot> GetAdsMethodsData() const { return mTwAdDataRoot; }
    void SetAdsMethodsData(TwAdDataRoot root);
    // The remote "tw_video_method" text: replaces the schedule only when it reads as one;
    // otherwise the current schedule stays and a log line says why. Answers whether it replaced.
    bool SetAdsMethodsDataFromRemote(const std::string& text);

    // Level-ups paid for by the player's experience (see the .cpp).
    void GetLevelWhenAddExp();
    // The first row from level upwards whose first unlock is a fish or a tank; null at the first gap.
    const LevelInfo* GetLevelInfoByReachLevel(int level) const;
    // The first row from level upwards whose first prize is a level chest or coins.
    const LevelInfo* GetLevelInfoByReachLevelToUnlock(int level) const;
    bool CheckIsUnLockSceneByLevel(int level) const;

    // The rows of a guide step, highest priority first; null when no row covers the step.
    // The answer is the stored list, sorted in place.
    const std::vector<BehaviorInfo*>* GetBehviorInfoByGuideStep(int step);
    static int SortBehviorInfoList(const BehaviorInfo& b1, const BehaviorInfo& b2) {
        return b2.priority - b1.priority;
    }

    // The free-coin amount of a day of play; the last row's when no row has that day.
    int GetFreeCoinNum(int day) const;

    // Whether an offer may be shown now, walking the tiers from the last to the first.
    bool GetTodayAdsMethods(const std::vector<TwAdData>& defaultList, AdsMethodData::TwAdData& counter);

    // Tests and tools: fills the tables from texts by resource path, as Init would.
    void LoadFromTexts(const std::function<std::optional<std::string>(const std::string&)>& textOf);
    bool IsLoaded() const { return mLoaded; }

private:
    engine::Task<void> LoadOne(size_t index, std::shared_ptr<engine::Completion<>> miscDone);
    void Apply(size_t index, const std::string& text);
    void ApplyTodayFreeCoin();
    void CheckTablesAgree() const;

    MiscInfo mMiscInfo;
    InfoTable<int, FishInfo> mFishAllInfo;
    InfoTable<int, ArchitectureInfo> mArchitectureAllInfo;
    InfoTable<int, BehaviorInfo> mBehaviorAllInfo;
    std::unordered_map<int, std::vector<BehaviorInfo*>> mBehaviorAllInfoGuideStep;
    InfoTable<int, ResultAnimationInfo> mResultAnimationAllInfo;
    InfoTable<std::string, CoinShopInfo> mCoinShopAllInfo;
    InfoTable<int, FishShopInfo> mFishShopAllInfo;
    InfoTable<int, GiftBagInfo> mGiftBagAllInfo;
    InfoTable<int, LevelInfo> mLevelAllInfo;
    InfoTable<int, LevelInfo> mLevelAllInfoWhenFishIDAsKey;
    InfoTable<int, LevelInfo> mLevelAllInfoWhenSceneIDAsKey;
    InfoTable<int, LevelBoxInfo> mLevelBoxAllInfo;
    InfoTable<int, StarBoxInfo> mStarBoxAllInfo;
    InfoTable<int, SceneInfo> mSceneAllInfo;
    FishPropertyInfo mFishPropertyInfo;
    std::shared_ptr<const TwAdDataRoot> mTwAdDataRoot;
    std::vector<FreeCoinInfo> mFreeCoinAllInfo;
    std::vector<tables::PrizeRef> mLevelBoxRefs;  // what the level chests grant, checked at the end
    int mFishShopEndLine = 0;                     // where a missing fish-shop row belongs, for the error
    int mArchitectureEndLine = 0;                 // where a missing decoration row belongs
    bool mLoaded = false;
};
