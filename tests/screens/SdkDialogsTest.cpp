// The ad SDK's dialogs over the running game: the consent question made at the scene's top level
// and the quit window under the game's canvas both draw over the windows and take the pointer
// and the back key before them. SdkDialogShots writes pictures when TIDEMOOR_SHOTS names a folder.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/AdNetworkKit.h"
#include "screens/game/TemplateParts.h"
#include "screens/game/TopInfoWnd.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/dialogs/DataGDPRConfirm.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "solitaire/CardBase.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/PileLayout.h"
#include "tests/common/Consent.h"
#include "tests/common/ShotSupport.h"
#include "tests/common/StandInAds.h"
#include "tests/screens/ShopSupport.h"

namespace {

constexpr const char* kPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":420.0,"Level":5})";

class SdkDialogsTest : public ShopTest {
protected:
    static void BackKey() {
        engine::Input::QueueKey(engine::Key::Escape, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Escape, false);
        Frames(1);
    }
    static KelvaraSDK::UIQuitWindow* OpenQuit() {
        auto* quit = KelvaraSDK::UIDialog::Create<KelvaraSDK::UIQuitWindow>(Ui().uiCanvas()->transform());
        if (quit) quit->Show();
        Frames(2);
        return quit;
    }
};

TEST_F(SdkDialogsTest, the_consent_question_over_the_home_screen_takes_the_pointer_and_keeps_the_back_key) {
    Player(kPlayer);
    testboot::Boot({}, 120, testboot::Consent::leaveOpen);
    ASSERT_TRUE(Shown(eUi_mainWnd));
    auto* consent = consent::Open();
    ASSERT_NE(consent, nullptr) << "a new install is asked at its first start";
    auto& start = *KelvaraSDK::AdLogicManager::Instance();

    BackKey();  // swallowed: neither the question nor a window of the game moves
    EXPECT_TRUE(consent->GetDialogActiveSelf());
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(start.ConsentAnswered());
    // The question lies over the tab bar too: the coin shop does not open under it.
    Press(Wnd<TopInfoWnd>(eUi_topInfoWnd)->btnStore->gameObject(), "");
    Frames(30);
    EXPECT_FALSE(Shown(eUi_coinShopWnd));
    EXPECT_FALSE(start.ConsentAnswered());

    Press(consent->gameObject(), "Panel/Items/btnDisagree");
    EXPECT_TRUE(start.ConsentAnswered());
    EXPECT_FALSE(KelvaraSDK::DataGDPRConfirm::Instance()->GetGDPRFirstShow());
    EXPECT_FALSE(KelvaraSDK::DataGDPRConfirm::Instance()->GetGDPRAgreeState());
    EXPECT_EQ(engine::Scene::Current().FindComponent<KelvaraSDK::UIGDPRConfirmDialog>(true), nullptr);
    Press(Wnd<TopInfoWnd>(eUi_topInfoWnd)->btnStore->gameObject(), "");
    Frames(30);
    EXPECT_TRUE(Shown(eUi_coinShopWnd)) << "the answered question lets the game take the pointer";
}

TEST_F(SdkDialogsTest, the_back_key_closes_the_quit_window_and_leaves_the_window_under_it_alone) {
    Player(kPlayer);
    Boot();
    Open(eUi_settingWnd);
    ASSERT_TRUE(Shown(eUi_settingWnd));
    KelvaraSDK::UIQuitWindow* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->GetDialogActiveSelf());

    BackKey();
    EXPECT_FALSE(quit->GetDialogActiveSelf());
    EXPECT_TRUE(Shown(eUi_settingWnd));
    EXPECT_FALSE(Wnd<WndBase>(eUi_settingWnd)->IsClosing());

    // Shown again, its stay button closes it through the pointer, over the settings.
    quit->Show();
    Press(quit->gameObject(), "Panel/Items/btnClose");
    EXPECT_FALSE(quit->GetDialogActiveSelf());
    EXPECT_TRUE(Shown(eUi_settingWnd));
}

using SdkDialogShots = Shots<SdkDialogsTest>;

TEST_P(SdkDialogShots, ConsentAndQuitOverTheHomeScreen) {
    Player(kPlayer);
    testboot::Boot({}, 120, testboot::Consent::leaveOpen);
    Frames(60);
    Shot("sdk-consent");
    auto* consent = consent::Open();
    ASSERT_NE(consent, nullptr);
    ExpectOnPicture(consent->gameObject(), {"Panel/Title", "Panel/Items/btnAgree", "Panel/Items/btnDisagree"},
                    "sdk-consent");
    ASSERT_TRUE(consent::Answer(true));
    ASSERT_NE(OpenQuit(), nullptr);
    Shot("sdk-quit");
}

// The banner where the game shows it, over a deal, at the foot and at the top of the column:
// the bar's buttons and counters and the table's cards stay clear of the strip.
TEST_P(SdkDialogShots, TheBannerOverADeal) {
    Player(kPlayer);
    Boot();
    ASSERT_TRUE(standinads::Start());
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        KelvaraSDK::Config::BANNER_POSITION = position;
        for (auto& ad : standinads::Networks()) ad->RequestBanner();  // views placed anew
        Frames(3);
        Ui().HideWnd(eUi_mainWnd);
        Ui().HideWnd(eUi_topInfoWnd);
        Ui().ShowWnd(eUi_gameWnd);
        using SolitaireReefholm::GamePlayControl;
        for (int i = 0; i < 600 && !(GamePlayControl::instance && GamePlayControl::instance->IsSettled());
             ++i)
            Frames(1);
        Frames(60);
        const auto banner = KelvaraSDK::AdSdk::ShownBanner();
        ASSERT_TRUE(banner.has_value());
        EXPECT_EQ(banner->top, position == 1);
        engine::GameObject* strip = platform::adkit::ScreenRoot()->FindChild("AdStandInBanner");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(OnPicture(strip->FindChild("Text")));
        // Clear of the strip: below its lower edge at the top, above its upper edge at the foot.
        engine::Vec3 edge[4];
        strip->GetComponent<engine::RectTransform>()->GetWorldCorners(edge);
        auto clear = [&](float low, float high) {
            return position == 1 ? high <= edge[0].y : low >= edge[1].y;
        };
        engine::GameObject* wnd = Wnd<WndBase>(eUi_gameWnd)->gameObject();
        for (const char* name : {"btnSetting", "txtCoin", "btnMenu", "txtScore", "txtMoves", "txtTime",
                                 "btnUndo", "btnHint", "btnWand"}) {
            engine::GameObject* part = GameScreens::FindNamed(wnd, name);
            ASSERT_NE(part, nullptr) << name;
            EXPECT_TRUE(OnPicture(part)) << name;
            engine::Vec3 c[4];
            part->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
            EXPECT_TRUE(clear(c[0].y, c[1].y)) << name << " under the strip";
        }
        for (auto* card : GamePlayControl::instance->deck) {
            const float y = card->GetPosition().y, half = SolitaireReefholm::cardHeight / 2;
            EXPECT_TRUE(clear(y - half, y + half)) << "a card under the strip at " << y;
        }
        Shot(position ? "ad-banner-top" : "ad-banner-bottom");
        Ui().HideWnd(eUi_gameWnd);
        Frames(30);
        EXPECT_FALSE(KelvaraSDK::AdSdk::ShownBanner().has_value()) << "the banner goes with the deal";
    }
}

// Each stand-in network's full-window overlay with its countdown and close button.
TEST_P(SdkDialogShots, TheStandInNetworksAdsOverTheHomeScreen) {
    Player(kPlayer);
    Boot();
    ASSERT_TRUE(standinads::Start());
    engine::GameObject* screen = platform::adkit::ScreenRoot();
    struct Case {
        const char* provider;
        bool video;
        const char* shot;
    };
    for (const Case& c : {Case{"admob", true, "ad-google-video"}, Case{"fb", false, "ad-social-interstitial"},
                          Case{"u3d", true, "ad-engine-video"}}) {
        SCOPED_TRACE(c.provider);
        std::shared_ptr<KelvaraSDK::AdBase> ad;
        for (auto& each : standinads::Networks())
            if (each->ToString() == c.provider) ad = each;
        ASSERT_NE(ad, nullptr);
        auto loaded = [&] { return c.video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded(); };
        for (int i = 0; i < 10 && !loaded(); ++i) Frames(1);  // the engine maker's fills once asked
        ASSERT_TRUE(loaded());
        standinads::PlayThrough(5);  // the countdown a player sees
        c.video ? ad->ShowRewardedVideo() : ad->ShowInterstitial();
        Frames(70);
        ASSERT_TRUE(standinads::Showing());
        screen = platform::adkit::ScreenRoot();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(OnPicture(screen->FindChild("AdStandInOverlay/Card/Countdown")));
        EXPECT_TRUE(OnPicture(screen->FindChild("AdStandInOverlay/Close")));
        Shot(c.shot);
        ASSERT_TRUE(platform::adkit::PressClose());
        Frames(10);
        EXPECT_FALSE(standinads::Showing()) << "the close button ends it";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdkDialogShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
