#pragma once
// The player-state hub: owns every record the player has earned and chosen, applies each
// change, saves the record at once (flushed, so it survives a crash) and raises a change
// event the screens listen to. What to grant is decided by the screens; this only applies it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/AdsMethodData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Seam.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

// What the hub asks of the aquarium and the home window; app/ installs it at start.
struct ClientManagerHooks {
    static constexpr const char* seamName = "ClientManagerHooks";
    // GameController::CreateFishByID: isBuy is true for a bought fish (it enters with the
    // new-fish animation) and unset for a fish put back into a tank.
    std::function<engine::Task<void>(int id, FishData& record, std::optional<bool> isBuy)> CreateFishByID;
    // GameController::CreateArchitectureByID: shows a new decoration in the current tank.
    std::function<engine::Task<void>(int id, ArchitectureData& record)> CreateArchitectureByID;
    // MainWnd::OnFishFeed, reached through the window manager: refreshes the feed button.
    std::function<void()> OnFishFeed;
};
using ClientManagerSeam = engine::Seam<ClientManagerHooks>;

class DataManager;

class ClientManager : public Singleton<ClientManager> {
public:
    // Loads every record, rolls the daily counters over and writes them; always true. A
    // record that cannot be read starts from its defaults (its text kept aside).
    engine::Task<bool> Init() override;

    ::UserData& UserData() { return mUserData; }
    ::SettingData& SettingData() { return mSettingData; }
    std::map<std::string, FishData>& FishDataDict() { return mFishDataDict; }
    std::map<std::string, ArchitectureData>& ArchitectureDataDict() { return mArchitectureDataDict; }
    AdsMethodData& AdsMethodsData() { return mAdsMethodsData; }
    ::StarBoxLimitData& StarBoxLimitData() { return mStarBoxLimitData; }

    void AddCoin(double num);
    void AddExp(double num);
    void LevelUp();
    void AddStar(int num);
    void AddFishFood(int num);
    void AddRestarItem(int num);
    void AddScene(int id);
    void SetScene(int id);
    // Cups of the month shown by the calendar: the current month, or the one before it
    // when month is later than the current one (last year's December in January).
    void SetDayChallengeSuc(int month, int day);
    bool CheckDailyChallenge(int month, int day) const;
    // Cups of a given year and month. Months before the previous month are dropped.
    void SetDayChallengeSuc(int year, int month, int day);
    bool CheckDailyChallenge(int year, int month, int day) const;
    void AddBuyFishCount(int id);
    // Purchases of the fish so far, capped at 4 (the shop's fifth price).
    int GetBuyFishCount(int fishID) const;
    void SetNewOld(int type);
    engine::Task<void> AddFish(int id);
    void RemoveFish(const std::string& uid);
    // A purchase as one save: the coins paid, a new record in the current tank, the next
    // price step and, when given, the guide's new step; then the fish is shown in the tank.
    // A kill at any moment leaves either all of it or none.
    engine::Task<void> BuyFish(int fishID, int price, std::optional<int> guideStep);
    // A sale as one save: the records of uids (those that exist) leave, coins are added.
    void SellFish(const std::vector<std::string>& uids, int coins);
    engine::Task<void> FishBackScene(const std::string& uid, int sceneID);
    engine::Task<void> AddArchitecture(int id);
    void SetLeftHandData(int value);
    void SetDraw3Data(int value);
    void SetSkinData(int id);

    void SaveUserData();
    // While a FishSaveHold lives, only notes that the fish records changed.
    void SaveFishData();
    void SaveArchitectureData();
    void SaveSettingData();
    void SaveAdsMethodsData();
    void SaveStarLimitData();
    // Developer tools only: every record back to a new player, then the whole store wiped.
    void ClearAllData();

    // Thin wrappers of the preference store; they do not flush.
    static void SaveInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue);
    static void SaveFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SaveString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void DeleteString(const std::string& key);

    // The misc table's StartCoins become the balance of a new player, and of a saved player
    // record that held no readable balance; any other balance stays.
    void ApplyStartCoins(double startCoins);
    // Once the tables are loaded: what the records hold must be what the tables can give. A
    // tank, level chest, purchase count or fish the tables do not know is dropped, a list holds
    // no more than the tables grant (a tank's fish at most its capacity), and the shown tank
    // is an owned one; each drop is logged with the record's key and its text kept aside.
    void CheckAgainstTables(const DataManager& data);

    // A new uid: the time stamp now, or one past the last uid when the clock has not moved on.
    std::string NewUid();

    // While one is alive, SaveFishData only notes that it was asked, and the last one to end
    // saves the fish records once: the fish of a tank made together save once, not once each.
    class FishSaveHold {
    public:
        explicit FishSaveHold(ClientManager& client);
        ~FishSaveHold();
        FishSaveHold(const FishSaveHold&) = delete;
        FishSaveHold& operator=(const FishSaveHold&) = delete;

    private:
        ClientManager& mClient;
    };

    engine::Event<int> coinChangeEvent;
    engine::Event<> levelChangeEvent;
    engine::Event<> expChangeEvent;
    engine::Event<> starChangeEvent;
    engine::Event<int> fishFoodChangeEvent;
    engine::Event<> restartItemChangeEvent;
    engine::Event<> addSceneEvent;
    engine::Event<> sceneChangeEvent;
    engine::Event<> draw3ChangeEvent;
    engine::Event<> leftHandChangeEvent;
    engine::Event<> skinChangeEvent;
    engine::Event<int> fishBuyEvent;
    engine::Event<int> fishSellEvent;

    // Reload the video counters (a new calendar day starts them afresh) and the star-chest
    // counter (reset after its reset time); the home screen calls them at every show.
    void InitAdsMethodData();
    void InitStarBoxLimitData();

private:
    void InitUserData();
    void InitFishData();
    void InitArchitectureData();
    void InitSettingData();
    int YearOfShownMonth(int month) const;

    ::UserData mUserData;
    ::SettingData mSettingData;
    AdsMethodData mAdsMethodsData;
    ::StarBoxLimitData mStarBoxLimitData;
    std::map<std::string, FishData> mFishDataDict;
    std::map<std::string, ArchitectureData> mArchitectureDataDict;
    int64_t mLastUid = 0;
    int mFishSaveHolds = 0;
    bool mFishSaveAsked = false;
    bool mCoinIsNewPlayers = false;  // the saved record had no readable balance
};

// The saved JSON forms, shared with the tests and the developer tools.
namespace saved {
std::string ToText(const UserData& d);
std::string ToText(const SettingData& d);
std::string ToText(const std::map<std::string, FishData>& d);
std::string ToText(const std::map<std::string, ArchitectureData>& d);
std::string ToText(const AdsMethodData& d);
std::string ToText(const StarBoxLimitData& d);
}  // namespace saved
