/*
 * Offers a rewarded video and pays its reward. Show stores the situation, starts the video and
 * hands the SDK a callback holding its own copy of the offer; Pay runs from that callback, saves
 * the reward, then reports it and tells the window.
 */
#include "services/ads/RewardedOffer.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "framework/GameSaveData.h"
#include "sdk/core/AdSdk.h"
#include "services/TAEvent.h"

namespace KelvaraGame {

bool RewardedOffer::CanStart() {
    KelvaraSDK::AdSdk* sdk = KelvaraSDK::AdSdk::Instance();
    return sdk && sdk->canWatchVideo();
}

bool RewardedOffer::CanOffer(const std::vector<TwAdData>& schedule, AdsMethodData::TwAdData& counter) {
    DataManager* data = DataManager::Instance();
    return data && data->GetTodayAdsMethods(schedule, counter) && CanStart();
}

bool RewardedOffer::Show(Offer offer) {
    KelvaraSDK::AdSdk* sdk = KelvaraSDK::AdSdk::Instance();
    if (!sdk || !sdk->canWatchVideo()) return false;
    if (!offer.situation.empty())
        if (auto* gc = GameController::Peek()) gc->setAdSituation(offer.situation);
    const int started = sdk->PopVideoTimes;
    // The SDK calls this once, for the finished report of this show while it is open.
    sdk->ShowRewardedVideo([offer] { Pay(offer); });
    // The counter tells whether a video came up: 3 before and 4 after gives true, still 3 gives
    // false.
    return sdk->PopVideoTimes > started;
}

void RewardedOffer::Pay(const Offer& offer) {
    ClientManager* client = ClientManager::Instance();
    if (!client) {
        engine::Log::Error("rewarded video finished with no player records to pay into");
        return;
    }
    {
        // The reward and its counter land in one transaction: a kill keeps both or neither.
        engine::PlayerPrefs::SaveTogether together;
        // A pay step that returns false ends everything here: no coins, count, event or notice.
        if (offer.pay && !offer.pay()) return;
        if (offer.coins > 0) client->AddCoin(offer.coins);
        if (offer.counter) {
            AdsMethodData::TwAdData& counter = client->AdsMethodsData().*offer.counter;
            counter.num = AddToCount(counter.num, 1);
            client->SaveAdsMethodsData();
        }
    }
    if (offer.coins > 0) TAEvent::SendCoinsUpdateEvent(offer.coinReason, offer.coins);
    if (offer.window && offer.told) offer.told();
}

}  // namespace KelvaraGame
