// The install-reward board over runs: built from the catalogue in its order, new apps in front,
// states that only move forward, and a damaged saved list rebuilt.
#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/Hosts.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/xpromo/AdRewardBoard.h"
#include "sdk/xpromo/SelfAd.h"
#include "tests/sdk/SdkTest.h"

using KelvaraSDK::AdRewardBoard;
using KelvaraSDK::AdRewardSave;
using KelvaraSDK::SelfAd;

namespace {

class RewardBoardTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        platform::Identity::Set(platform::Platform::Android);
    }
    void TearDown() override {
        Installed({});
        SdkTest::TearDown();
    }
    static void Installed(std::vector<std::string> packages) {
        platform::AndroidBridge::SetInstalledPackages(std::move(packages));
        KelvaraSDK::KelvaraUtils::GetAllPackages();
    }
    // A read catalogue of these apps, each with a ready icon "<id>.png" unless told otherwise.
    static void Catalogue(const std::vector<std::string>& ids, const std::string& withoutIcon = "") {
        SelfAd& selfAd = *SelfAd::Instance();
        for (const std::string& id : ids) {
            auto app = std::make_shared<KelvaraSDK::SelfAdUnitData>();
            app->id = id;
            app->url = "market://details?id=" + id;
            app->title = "T " + id;
            app->reward = 5;
            app->packageInstalled = KelvaraSDK::KelvaraUtils::IsPackageInstalled(id);
            selfAd.selfAdUnitList.push_back(app);
            if (id == withoutIcon) continue;
            auto icon = std::make_shared<KelvaraSDK::SelfAdIconData>();
            icon->icon = id + ".png";
            icon->iconUrl = "/cache/" + id + ".png";
            icon->id = id;
            icon->isLoaded = true;
            selfAd.selfAdIconList.push_back(icon);
        }
        selfAd.inited = true;
    }
    // A new run: the board loads what was saved and builds from the catalogue.
    static AdRewardBoard& Run(const std::vector<std::string>& ids, const std::string& withoutIcon = "") {
        Restart();
        Catalogue(ids, withoutIcon);
        AdRewardBoard& board = *AdRewardBoard::Instance();
        EXPECT_TRUE(board.GetAdRewardList().empty()) << "nothing before the list is built";
        board.InitAds();
        Frames(4 * static_cast<int>(ids.size()) + 2);
        EXPECT_TRUE(board.inited);
        return board;
    }
    static void Restart() {
        engine::TimedTasks::Reset();
        engine::Scene::Current().Clear();
        engine::singleton_core::ResetAll();
        KelvaraSDK::PubSub::Cleanup();
    }
    static nlohmann::json Saved() {
        return nlohmann::json::parse(engine::PlayerPrefs::GetString("AdRewardSave"));
    }
    static std::vector<std::pair<std::string, int>> States() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : Saved()) out.emplace_back(e["appId"], e["state"]);
        return out;
    }
    using States_ = std::vector<std::pair<std::string, int>>;
};

}  // namespace

TEST_F(RewardBoardTest, entries_follow_the_catalogue_and_keep_their_states_across_runs) {
    Installed({"com.a"});
    AdRewardBoard& first = Run({"com.a", "com.b"});
    EXPECT_EQ(States(), (States_{{"com.a", 2}, {"com.b", 1}}));
    const nlohmann::json b = Saved()[1];
    EXPECT_EQ(b["url"],
              "market://details?id=com.b&utm_source=" + platform::Hosts::BundleId() + "&utm_campaign=more");
    EXPECT_EQ(b["icon"], "/cache/com.b.png");
    EXPECT_EQ(b["version"], "1.0");
    EXPECT_EQ(b["reward"], 5);
    EXPECT_EQ(first.GetAdRewardList().size(), 2u);
    first.SetRewardGot("com.a");

    // Later: a third app in front, the paid one stays paid though it left the device, and the
    // second gets its icon afresh (none now).
    Installed({"com.b"});
    AdRewardBoard& second = Run({"com.a", "com.b", "com.c"}, "com.b");
    EXPECT_EQ(States(), (States_{{"com.c", 1}, {"com.a", 3}, {"com.b", 2}}));
    EXPECT_EQ(Saved()[2]["icon"], "");
    EXPECT_EQ(second.GetAdRewardList().size(), 2u) << "the rewarded entry is not offered";

    // An icon that arrives later lands on its entry.
    auto icon = std::make_shared<KelvaraSDK::SelfAdIconData>();
    icon->id = "com.b";
    icon->iconUrl = "/cache/late.png";
    KelvaraSDK::PubSub::Broadcast(KelvaraSDK::SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, icon);
    EXPECT_EQ(Saved()[2]["icon"], "/cache/late.png");
}

TEST_F(RewardBoardTest, a_damaged_list_is_set_aside_and_built_anew_and_no_catalogue_builds_nothing) {
    engine::PlayerPrefs::SetString("AdRewardSave", R"([{"appId":"com.a","state":"two"}])");
    Run({"com.a"});
    EXPECT_EQ(States(), (States_{{"com.a", 1}}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("AdRewardSave.corrupt"), R"([{"appId":"com.a","state":"two"}])");

    Restart();
    AdRewardBoard& board = *AdRewardBoard::Instance();
    board.InitAds();  // the catalogue is not ready
    Frames(5);
    EXPECT_FALSE(board.inited);
    board.SetRewardGot("com.a");
    EXPECT_EQ(States(), (States_{{"com.a", 3}})) << "the saved list still answers";
}
