#pragma once
// The fixture of cases that run the game over an empty store: nothing they install (a test clock,
// flights, the table's services, the rating rule, the consent step) outlives the case.
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "framework/FlyItem.h"
#include "platform/Identity.h"
#include "platform/RemoteSettings.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/PubSub.h"
#include "sdk/core/RateController.h"
#include "solitaire/TableServices.h"
#include "tests/framework/FrameworkTest.h"

class GameTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::WallClock::ClearTestClock();
        EndGameRun();
        KelvaraSDK::RateController::ruleForTest = nullptr;
        KelvaraSDK::AdLogicManager::SetConsentStep(nullptr);
        platform::Identity::Set(platform::Identity::BuildDefault());
        platform::RemoteSettings::SetForStandIn({});
        KelvaraSDK::AssetDownloader::SetNetworkAllowed(false);
        KelvaraSDK::RemoteConfigProvider::ResetForTest();
        KelvaraSDK::EngineRemoteConfig::ResetForTest();
        KelvaraSDK::AdConfig::hasAdmobBidding = KelvaraSDK::AdConfig::admobBiddingReady = false;
        KelvaraSDK::PubSub::Cleanup();
        FrameworkTest::TearDown();
    }
    // Ends what a run of the game left running outside the scene, before a new run or the next case.
    static void EndGameRun() {
        engine::Tweens::Reset();  // before the flights they move
        FlyItem::ResetForTest();
        SolitaireReefholm::TableSeam::Uninstall();
    }
};
