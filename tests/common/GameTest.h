#pragma once
// The fixture of cases that run the game over an empty store: nothing they install (a test clock,
// flights, the table's or the ad SDK's services) outlives the case.
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "framework/FlyItem.h"
#include "sdk/AdSdk.h"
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
        engine::Tweens::Reset();  // before the flights they move
        FlyItem::ResetForTest();
        SolitaireReefholm::TableSeam::Uninstall();
        KelvaraSDK::AdSdkSeam::Uninstall();
        FrameworkTest::TearDown();
    }
};
