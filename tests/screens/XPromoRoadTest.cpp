// The studio's own promos through the real game, with the shipped settings and catalogue from
// the local stand-in host: the quit flow with its promo, and the rating prompt after the number
// of wins the settings say. XPromoShots writes pictures when TIDEMOOR_SHOTS names a folder.
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "platform/AndroidBridge.h"
#include "screens/game/CommentWnd.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "sdk/dialogs/UITipRate.h"
#include "sdk/xpromo/SelfAdDialogs.h"
#include "tests/common/ShotSupport.h"
#include "tests/screens/ResultSupport.h"

namespace {

using KelvaraSDK::RateController;
using KelvaraSDK::SelfAd;

// Level 30 with no experience: a win's experience raises no level, so every win may ask.
constexpr const char* kPromoPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":100.0,"Level":30,"Exp":0.0,"Star":6.0,"CurStar":6.0})";

class XPromoRoadTest : public ResultTest {
protected:
    // Boots over the saved records, answers the consent question and waits for the promos.
    static bool BootWithPromos() {
        if (!Boot() || !standinads::Start()) return false;
        return FramesUntil([] { return standinads::Sdk().IsShowSelfAd(); }, 600);
    }
    static KelvaraSDK::SelfAdQuitDialog* QuitDialog() {
        return engine::Scene::Current().FindComponent<KelvaraSDK::SelfAdQuitDialog>(true);
    }
    static int Asked() { return RateController::Instance()->saveData.askedRateTime; }
    // A new run over what the last one saved, the SDK started afresh.
    static bool RestartWithPromos() {
        engine::PlayerPrefs::Save();
        EndGameRun();
        standinads::ForgetRun();
        Fresh();
        InstallQuietPlayer();
        return BootWithPromos();
    }
};

}  // namespace

TEST_F(XPromoRoadTest, the_quit_flow_shows_a_shipped_promo_over_the_home_screen_and_leaves_from_it) {
    SavePlayer({}, kPromoPlayer);
    ASSERT_TRUE(BootWithPromos());
    platform::AndroidBridge::ResetCalls();
    standinads::Sdk().ShowQuit();
    Frames(3);
    KelvaraSDK::SelfAdQuitDialog* dialog = QuitDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->GetDialogActiveSelf());
    ASSERT_TRUE(dialog->uiAdImage->texture());
    EXPECT_EQ(dialog->uiAdImage->texture()->height(), 1280) << "a shipped portrait picture";
    EXPECT_TRUE(Shown(eUi_mainWnd));

    Click(dialog->uiCloseBtn.get());
    EXPECT_FALSE(dialog->GetDialogActiveSelf());
    EXPECT_TRUE(Shown(eUi_mainWnd)) << "staying leaves the home screen as it was";
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), 0);

    standinads::Sdk().ShowQuit();
    Frames(3);
    ASSERT_NE(QuitDialog(), nullptr);
    Click(QuitDialog()->uiExitBtn.get());
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), 1);
}

TEST_F(XPromoRoadTest, the_rating_prompt_comes_at_the_win_the_settings_say_and_never_after_it_closed) {
    // The shipped settings ask at every third chance.
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        SavePlayer({}, kPromoPlayer);
        SaveTableOneCardFromWon();
        ASSERT_TRUE(win == 1 ? BootWithPromos() : RestartWithPromos());
        ASSERT_TRUE(WinTheSavedTable());
        ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }));
        Click(ResultButton("btnAck"));
        ASSERT_TRUE(FramesUntil([&] { return !Shown(eUi_resultWnd) && Asked() >= std::min(win, 3); }));
        Frames(30);
        EXPECT_EQ(Shown(eUi_commentWnd), win == 3);
        EXPECT_EQ(Asked(), std::min(win, 3)) << "rated: no more chances counted";
        if (win == 3) {
            auto* rating = UIManager::Instance()->GetWnd<CommentWnd>(eUi_commentWnd);
            Click(rating->gameObject()->FindChild("Content/Box/btnClose")->GetComponent<engine::Button>());
            Frames(30);
            EXPECT_FALSE(Shown(eUi_commentWnd));
            EXPECT_TRUE(RateController::IsRated());
        }
    }
}

// ------------------------------------------------------------------ pictures

using XPromoShots = Shots<XPromoRoadTest>;

TEST_P(XPromoShots, QuitPromoWindowAndRating) {
    SavePlayer({}, kPromoPlayer);
    ASSERT_TRUE(BootWithPromos());
    Frames(60);

    standinads::Sdk().ShowQuit();
    Frames(3);
    ASSERT_NE(QuitDialog(), nullptr);
    ExpectOnPicture(QuitDialog()->gameObject(),
                    {"Panel/Title/Text", "Panel/Items/AdImage", "Panel/Items/btnClose", "Panel/Items/btnExit",
                     "Panel/btnMore"},
                    "xpromo-quit");
    Shot("xpromo-quit");
    QuitDialog()->Close();

    // The plain quit window, when no promo applies.
    SelfAd::Instance()->inited = false;
    standinads::Sdk().ShowQuit();
    Frames(2);
    auto* quit = engine::Scene::Current().FindComponent<KelvaraSDK::UIQuitWindow>(true);
    ASSERT_NE(quit, nullptr);
    ExpectOnPicture(quit->gameObject(), {"Panel/Items/btnExit", "Panel/Items/btnClose"}, "xpromo-plain-quit");
    Shot("xpromo-plain-quit");
    quit->Close();
    SelfAd::Instance()->inited = true;

    // The own interstitial's promo window.
    for (auto& ad : standinads::Sdk().adList)
        if (ad->ToString() == "own") ad->ShowInterstitial();
    Frames(3);
    auto* window = engine::Scene::Current().FindComponent<KelvaraSDK::SelfAdInterstitial>(true);
    ASSERT_NE(window, nullptr);
    ExpectOnPicture(window->gameObject(), {"Frame/AdImage", "Frame/btnClose"}, "xpromo-window");
    Shot("xpromo-window");
    window->Close();
    Frames(2);

    // The game's rating window and the SDK's five-star dialog.
    UIManager::Instance()->ShowWnd(eUi_commentWnd);
    Frames(40);
    Shot("xpromo-rating");
    UIManager::Instance()->HideWnd(eUi_commentWnd);
    Frames(40);
    auto* rate = KelvaraSDK::UIDialog::Create<KelvaraSDK::UIRate>(
        UIManager::Instance()->uiCanvas()->transform(), KelvaraSDK::UITipRate::kTemplate);
    ASSERT_NE(rate, nullptr);
    rate->Show();
    Frames(2);
    ExpectOnPicture(rate->gameObject(),
                    {"Panel/Items/Stars/Star1", "Panel/Items/Stars/Star5", "Panel/btnClose"}, "xpromo-stars");
    Shot("xpromo-stars");
}

INSTANTIATE_TEST_SUITE_P(Sizes, XPromoShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
