#pragma once
// The game-analytics facade: design events of the ad flow, resource and business events,
// custom dimensions.
#include <string>

#include "framework/Singleton.h"

namespace KelvaraGame {

class GAEvent : public Singleton<GAEvent> {
public:
    static constexpr const char* AD_BANNER_REQUEST = "ADBanner:Request:{0}";
    static constexpr const char* AD_BANNER_LOADED = "ADBanner:Loaded:{0}";
    static constexpr const char* AD_BANNER_FAIL = "ADBanner:Fail:{0}";
    static constexpr const char* AD_INTERSTITIAL_REQUEST = "ADInterstitial:Request:{0}";
    static constexpr const char* AD_INTERSTITIAL_LOADED = "ADInterstitial:Loaded:{0}";
    static constexpr const char* AD_INTERSTITIAL_FAIL = "ADInterstitial:Fail:{0}";
    static constexpr const char* AD_INTERSTITIAL_OPEN = "ADInterstitial:Open:{0}";
    static constexpr const char* AD_REWARDVIDEO_REQUEST = "ADRewardVideo:Request:{0}";
    static constexpr const char* AD_REWARDVIDEO_LOADED = "ADRewardVideo:Loaded:{0}";
    static constexpr const char* AD_REWARDVIDEO_FAIL = "ADRewardVideo:Fail:{0}";
    static constexpr const char* AD_REWARDVIDEO_OPEN = "ADRewardVideo:Open:{0}";
    static constexpr const char* AD_REWARDVIDEO_FINISH = "ADRewardVideo:Finish:{0}";
    static constexpr const char* AD_ADMOB_BIDDING_READY = "ADAdmobBidding:Ready:{0}";
    static constexpr const char* AD_ADMOB_BIDDING_NOT_READY = "ADAdmobBidding:NotReady:{0}";
    enum ProgressionStatus { levelStart = 1, levelComplete = 2, levelFail = 3 };

    // A design event whose id is key with the values put in for {0}, {1} and {2}.
    void SendFlow(const std::string& key, const std::string& v0, const std::string& v1,
                  const std::string& v2);
    void SendSimple(const std::string& key);
    // Custom dimension 01 for index 1, 02 for 2, 03 for any other.
    void SetTag(int index, const std::string& tag);
    void GetResource(const std::string& currency, int amount, const std::string& itemType,
                     const std::string& itemId);
    void CostResource(const std::string& currency, int amount, const std::string& itemType,
                      const std::string& itemId);
    // A business event in whole US cents.
    void SendPurchase(float amount, const std::string& purduceName, const std::string& itemId,
                      const std::string& itemType);
    void SendProgression(ProgressionStatus) {}
    void SendProgression(ProgressionStatus, int) {}
    void SendCustom(const std::string&, float) {}
    void SendCustom(const std::string&) {}

    // "{0}", "{1}" and "{2}" of key replaced by the values; any other text stays.
    static std::string Format(const std::string& key, const std::string& v0, const std::string& v1 = {},
                              const std::string& v2 = {});
};

}  // namespace KelvaraGame
