// The studio's own promos on screen: the own adapter's interstitial window, the quit flow with
// its promo dialog or the plain quit window, the promo pictures' checks, and the rating prompt
// with its five-star dialog.
#include <filesystem>
#include <fstream>

#include "engine/DrawingTypes.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/AndroidBridge.h"
#include "platform/Hosts.h"
#include "platform/UrlOpener.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/core/RateController.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "sdk/dialogs/UITipRate.h"
#include "sdk/xpromo/PromoPicture.h"
#include "sdk/xpromo/SelfAdDialogs.h"
#include "sdk/xpromo/SelfAdWrapper.h"
#include "tests/engine/TestSupport.h"
#include "tests/sdk/MediationSupport.h"

using KelvaraSDK::PromoPicture;
using KelvaraSDK::RateController;
using KelvaraSDK::SelfAd;
using KelvaraSDK::SelfAdInterstitial;
using KelvaraSDK::SelfAdQuitDialog;

namespace {

std::string Picture() {
    return engine::Paths::ResolveAsset("KelvaraSDK/selfad/pic/coralmatch_p.png");
}

// Settings that run "own" beside "fb", with the full-screen weights set so that an interstitial
// goes to "own". Left empty, appOpts keeps whatever BaseSettings has for that key.
std::map<std::string, std::string> OwnSettings(const std::string& appOpts = "") {
    auto settings = BaseSettings();
    settings["ad_provider"] = "fb=1;own=1";
    settings["full_opts"] = "fb_f=0;own_f=1";
    if (!appOpts.empty()) settings["app_opts"] = appOpts;
    return settings;
}

// Runs the mediation SDK with a catalogue written straight into its singleton, so no downloads are
// involved, and records the links that would leave the app. A case usually calls Start and Promos,
// shows something through Sdk(), then steps frames before it looks at the scene.
class SelfAdUnitsTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        engine::RegisterDrawingTypes();
        // The cases compare the bridge's counts with fixed numbers such as 0 and 1, so calls from
        // an earlier case must be gone.
        platform::AndroidBridge::ResetCalls();
        // The handler holds a pointer to this fixture, so TearDown has to uninstall it before the
        // fixture goes away.
        platform::UrlOpenerSeam::Install(
            {.openURL = [this](const std::string& url) { opened.push_back(url); }});
    }
    void TearDown() override {
        platform::UrlOpenerSeam::Uninstall();
        MediationTest::TearDown();
    }
    // A read catalogue with one app whose promo picture is this file (ready when it is set).
    static void Promos(const std::string& picture = Picture(), int priority = 1) {
        SelfAd& selfAd = *SelfAd::Instance();
        auto icon = std::make_shared<KelvaraSDK::SelfAdIconData>();
        icon->icon = "i.png";
        icon->isLoaded = true;
        // The lists are replaced and not added to, so a second call in one case starts over with a
        // single app.
        selfAd.selfAdIconList = {icon};
        auto app = std::make_shared<KelvaraSDK::SelfAdUnitData>();
        app->id = "com.example.game";
        app->url = "market://details?id=com.example.game";
        app->priority = priority;
        auto asset = std::make_shared<KelvaraSDK::SelfAdUnitAsset>();
        asset->assetName = "p1.png";
        asset->assetUrl = picture;
        // An empty path makes an app whose picture never became ready. Any other path counts as
        // ready without being opened, which lets a case hand in a file that will fail to decode.
        asset->isLoaded = !picture.empty();
        app->assetsPortrait = {asset};
        selfAd.selfAdUnitList = {app};
        selfAd.inited = true;
    }
    static SelfAdInterstitial* Window() {
        return engine::Scene::Current().FindComponent<SelfAdInterstitial>(true);
    }
    static SelfAdQuitDialog* QuitDialog() {
        return engine::Scene::Current().FindComponent<SelfAdQuitDialog>(true);
    }
    static KelvaraSDK::UIQuitWindow* QuitWindow() {
        return engine::Scene::Current().FindComponent<KelvaraSDK::UIQuitWindow>(true);
    }
    // Relayed events read "provider:event", so the provider's name is part of what is counted.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(relayed.begin(), relayed.end(), event));
    }

    std::vector<std::string> opened;
};

}  // namespace

TEST_F(SelfAdUnitsTest, an_own_interstitial_shows_its_promo_opens_the_store_and_reports_its_close) {
    Start(OwnSettings());
    EXPECT_EQ(announced, (std::vector<std::string>{"fb"})) << "the SDK builds its own adapter itself";
    EXPECT_FALSE(Sdk().IsShowSelfAd()) << "no catalogue yet";
    Promos();
    EXPECT_TRUE(Sdk().IsShowSelfAd());

    // The second round proves that the first close left nothing behind that would block or confuse
    // another show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Sdk().ShowInterstitial();
        // The window is looked up only after a few frames, since it and its picture aren't
        // expected to be in place when ShowInterstitial returns.
        Frames(4);
        SelfAdInterstitial* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->GetDialogActiveSelf());
        ASSERT_TRUE(window->uiAdImage->texture());
        EXPECT_EQ(window->uiAdImage->texture()->width(), 720) << "the promo's picture";
        EXPECT_FALSE(window->uiAdTag->gameObject()->activeSelf()) << "the tag stays hidden";
        EXPECT_TRUE(window->uiCloseBtn->gameObject()->activeSelf());
        EXPECT_TRUE(Sdk().IsFullScreenShowing());

        window->uiAdImage->gameObject()->GetComponent<engine::Button>()->Press();
        ASSERT_EQ(opened.size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(opened.back(),
                  SelfAd::PromoLink("market://details?id=com.example.game", "p1.png", "interstitial"));
        EXPECT_TRUE(window->GetDialogActiveSelf()) << "a tap on the promo leaves the window open";

        window->uiCloseBtn->Press();
        // The window is destroyed within these frames, so the pointer from above must not be used
        // after this.
        Frames(2);
        EXPECT_EQ(Window(), nullptr) << "the window goes when it closes; the next show makes a new one";
        EXPECT_EQ(Count("own:ad_closed"), round + 1);
        EXPECT_FALSE(Sdk().IsFullScreenShowing());
    }
    EXPECT_EQ(Count("own:ad_will_open"), 2);
}

TEST_F(SelfAdUnitsTest, an_own_show_that_finds_no_promo_is_over_at_once) {
    Start(OwnSettings());
    Promos(Picture(), 0);  // ready, but a weight of 0 is never picked
    // Readiness doesn't look at weights, so the show is let through and only then does the pick
    // come back empty: a single weight of 0 gives index -1.
    ASSERT_TRUE(Sdk().IsShowSelfAd());
    Sdk().ShowInterstitial();
    Frames(3);
    EXPECT_EQ(Window(), nullptr);
    // The close is still reported although no window ever opened, because the SDK waits for it to
    // end the full-screen state.
    EXPECT_EQ(Count("own:ad_closed"), 1);
    EXPECT_FALSE(Sdk().IsFullScreenShowing()) << "whoever waits for the interstitial hears its end";
}

TEST_F(SelfAdUnitsTest, promo_pictures_are_decoded_only_as_bounded_png_or_jpeg) {
    EXPECT_EQ(PromoPicture::Address("file:///data/p.png"), "file:///data/p.png");
    EXPECT_EQ(PromoPicture::Address("/data/p.png"), "file:////data/p.png");

    const std::string dir = engine::Paths::DataDir() + "/pictures";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is handed back.
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    std::ifstream in(Picture(), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string huge = png;
    // A PNG keeps its width and height as two big-endian 4-byte numbers from byte 16 on. The
    // length 8 must be given, as the literal holds zero bytes and would otherwise end at the first
    // one.
    huge.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));  // 65536 x 65536
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)";
    const std::string jpegHeader = std::string("\xff\xd8\xff\xc0\x00\x11\x08\x10\x00\x00\x20", 11);

    std::string error;
    EXPECT_TRUE(PromoPicture::Load(PromoPicture::Address(write("good.png", png)), error)) << error;
    // One file of the wrong kind despite its .png name, one with too large a size in its header,
    // and one that doesn't exist.
    for (const std::string& path :
         {write("vector.png", svg), write("huge.png", huge), dir + "/missing.png"}) {
        // Cleared on each pass so that the text of an earlier failure can't satisfy the check
        // below.
        error.clear();
        EXPECT_EQ(PromoPicture::Load(PromoPicture::Address(path), error), nullptr) << path;
        EXPECT_FALSE(error.empty());
    }
    // One byte less than the picture that loaded above, so only the size limit can be what refuses
    // it now.
    KelvaraSDK::AssetDownloader::limits().maxFileBytes = png.size() - 1;
    EXPECT_EQ(PromoPicture::Load(PromoPicture::Address(dir + "/good.png"), error), nullptr);
    // limits() hands out shared settings, so they go back to their defaults here or the rest of
    // the run would refuse pictures too.
    KelvaraSDK::AssetDownloader::limits() = {};
    // A JPEG frame header names the height before the width, so the result has the two swapped: 32
    // wide and 4096 high.
    EXPECT_EQ(PromoPicture::HeaderSize(jpegHeader), (std::optional<std::pair<int, int>>{{32, 4096}}));

    // A picture that does not load still shows the window, with its close button.
    Start(OwnSettings());
    Promos(write("vector2.png", svg));
    Sdk().ShowInterstitial();
    Frames(4);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->GetDialogActiveSelf());
    EXPECT_TRUE(Window()->uiCloseBtn->gameObject()->activeSelf());
    EXPECT_EQ(Window()->uiAdImage->texture(), engine::Sprites::LoadTexture("UI/Sdk/PromoBlank"))
        << "the template's own picture";
}

TEST_F(SelfAdUnitsTest, the_quit_flow_shows_the_promo_dialog_or_the_plain_quit_window) {
    Start(OwnSettings());
    Promos();
    Sdk().ShowQuit();
    SelfAdQuitDialog* dialog = QuitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->uiChild->activeSelf()) << "hidden until its picture is in";
    // The dialog exists as soon as ShowQuit returns, but its content appears only once the picture
    // has been loaded, which these frames allow for.
    Frames(2);
    EXPECT_TRUE(dialog->GetDialogActiveSelf());
    EXPECT_TRUE(dialog->uiChild->activeSelf());
    EXPECT_TRUE(Sdk().IsShowingQuitDialog());
    dialog->uiAdImage->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          SelfAd::PromoLink("market://details?id=com.example.game", "p1.png", "quit")}));

    dialog->uiMoreBtn->Press();
    EXPECT_FALSE(dialog->GetDialogActiveSelf()) << "more only closes";
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), 0);
    // The same dialog object is shown again after each way of closing it, so closing only hides it
    // and the pointer stays good.
    dialog->Show();
    EXPECT_TRUE(engine::DialogMachine::Back());
    EXPECT_FALSE(dialog->GetDialogActiveSelf());
    dialog->Show();
    dialog->uiExitBtn->Press();
    EXPECT_FALSE(dialog->GetDialogActiveSelf());
    // A count of exactly 1 also shows that Back, like the button before it, closed the dialog
    // without sending the app away.
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), 1);

    // The gate flags the install: the plain quit window, never the promo.
    engine::GameObject::DestroyImmediate(KelvaraSDK::WatchDog::Instance()->gameObject());
    Sdk().ShowQuit();
    ASSERT_NE(QuitWindow(), nullptr);
    EXPECT_TRUE(QuitWindow()->GetDialogActiveSelf());
}

TEST_F(SelfAdUnitsTest, without_own_among_the_providers_the_quit_flow_opens_the_plain_window_once) {
    // BaseSettings is used as it stands. The promos are made ready on purpose, so that the missing
    // provider is the only thing that can hold them back.
    Start();
    Promos();
    EXPECT_FALSE(Sdk().IsShowSelfAd());
    Sdk().ShowQuit();
    KelvaraSDK::UIQuitWindow* quit = QuitWindow();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->GetDialogActiveSelf());
    EXPECT_EQ(QuitDialog(), nullptr);
    quit->Close();
    Sdk().ShowQuit();
    EXPECT_EQ(engine::Scene::Current().FindComponents<KelvaraSDK::UIQuitWindow>(true).size(), 1u)
        << "the one quit window comes back";
    // Read through the pointer from the first show, which proves that it is the same window
    // brought back.
    EXPECT_TRUE(quit->GetDialogActiveSelf());
}

TEST_F(SelfAdUnitsTest, missing_templates_are_logged_and_every_flow_still_ends) {
    Start(OwnSettings());
    Promos();
    // Kept so that the real directory can be put back at the end; the setting is global and later
    // cases load their templates from it.
    const std::string assets = engine::Paths::AssetsDir();
    const std::string empty = engine::Paths::DataDir() + "/no-assets";
    std::filesystem::create_directories(empty);
    // Without this a template loaded earlier could still come from the cache and the missing files
    // would go unnoticed.
    engine::Resources::ClearCache();
    engine::Paths::SetAssetsDir(empty);
    enginetest::LogCapture log;
    Sdk().ShowInterstitial();
    Frames(3);
    EXPECT_EQ(Count("own:ad_closed"), 1) << "the own show ends at once without its window";
    EXPECT_FALSE(Sdk().IsFullScreenShowing());
    Sdk().ShowQuit();  // neither the promo dialog nor the quit window: the app goes to the back
    // With no window left to ask the player, the quit request is carried out directly, so a press
    // on quit is never lost.
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), 1);
    EXPECT_TRUE(log.Contains("the template \"UIAdsWindow\" is missing"));
    EXPECT_TRUE(log.Contains("the template \"UIAdQuit\" is missing"));
    EXPECT_TRUE(log.Contains("the template \"UIQuitWindow\" is missing"));
    engine::Paths::SetAssetsDir(assets);
    // Cleared a second time so that nothing remembered from the empty directory reaches later
    // cases.
    engine::Resources::ClearCache();
}

TEST_F(SelfAdUnitsTest, own_ads_need_the_settings_first) {
    // The catalogue is filled ahead of Start and survives it, so the two checks differ only in
    // whether the settings have been read.
    Promos();
    EXPECT_FALSE(Sdk().IsShowSelfAd()) << "before the settings are ready";
    Start(OwnSettings());
    EXPECT_TRUE(Sdk().IsShowSelfAd());
}

// ------------------------------------------------------------------ the rating prompt

namespace {
// Reads the count back from the saved data and not from the controller, so it also proves that
// each chance was stored. Nothing saved reads as a fresh record.
int Asked() {
    return KelvaraSDK::GameSaveData::Load<RateController::RateCtrlSaveDate>(RateController::kSaveKey)
        .value_or(RateController::RateCtrlSaveDate{})
        .askedRateTime;
}
// IsShowRate is more than a question: while own ads are live each call uses up one chance, so the
// number and order of calls matter.
std::vector<bool> Chances(int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i) out.push_back(RateController::IsShowRate());
    return out;
}
}  // namespace

TEST_F(SelfAdUnitsTest, the_rating_prompt_asks_every_rate_pop_chances_while_own_ads_are_live) {
    Start(OwnSettings("rate_pop=2"));
    Promos();
    // With rate_pop=2 the prompt comes when the count is a multiple of 2, so calls 1 to 4 give no,
    // yes, no, yes.
    EXPECT_EQ(Chances(4), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(Asked(), 4);
    // The exact text is pinned because saved games hold it; a renamed field would lose their
    // counts.
    EXPECT_EQ(engine::PlayerPrefs::GetString(RateController::kSaveKey),
              R"({"askedRateTime":4,"isRated":false})");

    // A zero, a value that is no number and a missing entry must all switch the prompt off.
    for (const char* opts : {"rate_pop=0", "rate_pop=x", "switch_menu=1"}) {
        SCOPED_TRACE(opts);
        CaseSettings()["app_opts"] = opts;
        Sdk().adConfig->Init();
        // The record in memory is replaced so that each pass counts from zero and ends at 3;
        // clearing the preferences alone wouldn't reach it.
        RateController::Instance()->saveData = {};
        EXPECT_EQ(Chances(3), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(Asked(), 3) << "the chances still count";
    }

    // No promos ready: nothing asked and nothing counted.
    SelfAd::Instance()->selfAdUnitList.clear();
    // Still the 3 of the last pass above, so a chance is counted only when a promo could be shown.
    EXPECT_EQ(Chances(2), (std::vector<bool>{false, false}));
    EXPECT_EQ(Asked(), 3);

    // Once rated, never again.
    Promos();
    RateController::SetIsRated(true);
    EXPECT_EQ(Chances(4), (std::vector<bool>(4, false)));
}

TEST_F(SelfAdUnitsTest, ads_held_back_until_rated_never_wait_on_a_prompt_that_cannot_come) {
    // No own ads at all, and no "rate_pop": the ads still get their rating prompt.
    auto settings = BaseSettings();
    settings["app_opts"] = "ad_after_rate=1";
    Start(settings);
    EXPECT_FALSE(Sdk().IsShowSelfAd());
    Sdk().ShowInterstitial();
    EXPECT_EQ(cancels, 1) << "held back until rated";
    // True at the very first chance, although there is neither a rate_pop nor an own ad as in the
    // case above. The ads wait for a rating, so those conditions must not keep the prompt away.
    EXPECT_TRUE(RateController::IsShowRate());
    RateController::SetIsRated(true);  // the game's rating window closed
    Sdk().ShowInterstitial();
    Frames(3);
    // Still 1: the second show was not cancelled, so the rating lifted the hold.
    EXPECT_EQ(cancels, 1);
    // Either provider may win the show, so the sum is checked and not one of them.
    EXPECT_EQ(Count("fb:interstitial_opened") + Count("u3d:interstitial_opened"), 1);
}

TEST_F(SelfAdUnitsTest, a_star_rates_after_a_moment_and_only_four_or_five_open_the_store) {
    struct Case {
        int star;
        bool store;
    };
    // The star 0 stands for a window closed without a choice; 3 and 4 lie on either side of the
    // line for opening the store.
    for (const Case& c : {Case{3, false}, Case{4, true}, Case{5, true}, Case{0, false}}) {
        SCOPED_TRACE(c.star);
        // Wipes the saved rating and the scene from the pass before. The recorded links belong to
        // the fixture, which Fresh doesn't know, so they are cleared apart.
        Fresh();
        opened.clear();
        auto* rate =
            KelvaraSDK::UIDialog::Create<KelvaraSDK::UIRate>(nullptr, KelvaraSDK::UITipRate::kTemplate);
        ASSERT_NE(rate, nullptr);
        rate->Show();
        ASSERT_TRUE(rate->init);
        ASSERT_EQ(rate->mStars.size(), 5u);
        for (auto& star : rate->mStars) EXPECT_FALSE(star->isOn());
        if (c.star == 0) {
            rate->uiCloseBtn->Press();  // closed without a star
        } else {
            // The toggles count from 0, so four stars is index 3.
            rate->mStars[static_cast<size_t>(c.star - 1)]->setIsOn(true);
            EXPECT_FALSE(RateController::IsRated()) << "not before the moment has passed";
            // Six frames of 1/60 s make 0.1 s, enough for the delayed rating to run and close the
            // window.
            Frames(6);
        }
        EXPECT_FALSE(rate->GetDialogActiveSelf());
        EXPECT_TRUE(RateController::IsRated());
        EXPECT_EQ(opened.size(), c.store ? 1u : 0u);
        if (c.store) {
            EXPECT_EQ(opened[0], "market://details?id=" + platform::Hosts::BundleId());
        }
    }
    // Four toggles: the stars bind nothing, and closing still marks the game rated.
    Fresh();
    auto* rate = KelvaraSDK::UIDialog::Create<KelvaraSDK::UIRate>(nullptr, KelvaraSDK::UITipRate::kTemplate);
    ASSERT_NE(rate, nullptr);
    // The paths are read when the dialog is first shown, so one must be taken away between Create
    // and Show. That leaves four toggles where five are required, and init stays false.
    rate->starPaths.pop_back();
    rate->Show();
    EXPECT_FALSE(rate->init);
    rate->mStars[3]->setIsOn(true);
    // The same wait that was enough for a rating above, so the flag being unset afterwards means
    // the star did nothing and not that it was still pending.
    Frames(6);
    EXPECT_FALSE(RateController::IsRated());
    rate->Close();
    // Closing counts as rated even when setup failed, so ads held back until a rating can't be
    // blocked by a broken template.
    EXPECT_TRUE(RateController::IsRated());
}
