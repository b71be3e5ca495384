// Cross-promotion's catalogue against a real server: what a catalogue may hold, which files it
// fetches for the build's orientation, what is ready when, and the picks the ad units make.
#include <fstream>
#include <sstream>

#include "engine/Paths.h"
#include "engine/Random.h"
#include "platform/AndroidBridge.h"
#include "platform/Hosts.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/xpromo/SelfAd.h"
#include "tests/sdk/NetTest.h"

using KelvaraSDK::SelfAd;
using KelvaraSDK::SelfAdIconData;
using testserver::Fault;

namespace {

// Gives the raw bytes of a shipped cross-promotion file, read in binary mode so that picture data
// isn't altered. A file that can't be opened gives an empty string and no error here.
std::string Shipped(const std::string& relative) {
    std::ifstream in(engine::Paths::ResolveAsset("KelvaraSDK/selfad/" + relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Drives the catalogue singleton against the test server and counts the icon messages on the bus.
// A case serves its files first, then calls Start, then reads the lists the singleton holds.
class SelfAdTest : public NetTest {
protected:
    void TearDown() override {
        KelvaraSDK::Config::AD_ORIENTATION = 0;
        platform::AndroidBridge::SetInstalledPackages({});
        // SetInstalledPackages changes only what the device reports; the SDK's own list is
        // refreshed by this call, so the two go together wherever packages are set.
        KelvaraSDK::KelvaraUtils::GetAllPackages();
        NetTest::TearDown();
    }
    static SelfAd& Catalogue() { return *SelfAd::Instance(); }
    // The catalogue at /conf, its icons under /icon/ and its pictures under base + "pic/".
    void Start(const std::string& catalogue, const std::string& picBase = "/pic/") {
        // The catalogue has to be served before Init, because Init is what sets off the fetch.
        server->Serve("/conf", catalogue);
        Catalogue().Init(server->url("/conf"), server->url("/icon/"), server->url(picBase));
        ASSERT_TRUE(Settle());
        Frames(10);  // the entries come one a frame
        // The first Settle covers the catalogue itself, and the frames let its entries start their
        // own downloads, which this second one waits for. An ASSERT that fails here leaves only
        // Start, so the calling case still runs on.
        ASSERT_TRUE(Settle());
    }
    size_t IconMessages() const { return iconMessages; }
    void SetUp() override {
        NetTest::SetUp();
        // Added after the base SetUp, which empties the bus. A case that calls Fresh again loses
        // this listener and must add its own.
        KelvaraSDK::PubSub::AddListener<std::shared_ptr<SelfAdIconData>>(
            SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED,
            [this](std::shared_ptr<SelfAdIconData>) { ++iconMessages; });
    }
    size_t iconMessages = 0;
};

// Two apps and three icons that cover the outcomes: one app can be marked as installed, one
// picture of the other is missing, and the icon of the first is not a picture. The key
// "lanscape_pic" has to keep this spelling, as the catalogue is read by it.
constexpr const char* kTwoApps = R"j({"show":"true",
  "icon":["a.png","b.png,5,com.example.two","broken.png,1,com.example.one"],
  "app":[
    {"portrait_pic":["one_p.png,1"],"lanscape_pic":["one_l.png,1"],"url":"market://details?id=com.example.one",
     "priority":1,"id":"com.example.one","title":"One","desc":"The first","reward":10},
    {"portrait_pic":["two_p.png,2","gone.png,1"],"lanscape_pic":["two_l.png"],"url":"https://store.example/app?id=com.example.two",
     "priority":3,"id":"com.example.two","title":"Two","desc":"The second","reward":20}]})j";

void ServeFiles(testserver::TestServer& server, const std::string& picBase) {
    server.Serve("/icon/a.png", Shipped("icon/mahjong.png"));
    server.Serve("/icon/b.png", Shipped("icon/spider.png"));
    server.Serve("/icon/broken.png", Fault::NotPicture);
    // All four names carry the same bytes, so the cases can tell the pictures apart only by name
    // and address, not by content.
    for (const char* name : {"one_p.png", "one_l.png", "two_p.png", "two_l.png"})
        server.Serve(picBase + name, Shipped("pic/mahjong_p.png"));
    server.Serve(picBase + "gone.png", Fault::NotFound);
}

}  // namespace

TEST_F(SelfAdTest, entry_strings_give_file_priority_and_bundle_id) {
    server->Serve("/icon/a.png", Shipped("icon/mahjong.png"));
    server->Serve("/icon/b.png", Shipped("icon/spider.png"));
    // The first entry leaves out its priority and id and gets 1 and an empty id. The second has a
    // fourth field, "more", which is dropped without refusing the entry.
    Start(R"j({"show":"true","icon":["a.png","b.png,5,com.example.game,more"]})j");
    const auto& icons = Catalogue().selfAdIconList;
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->icon, "a.png");
    EXPECT_EQ(icons[0]->priority, 1);
    EXPECT_EQ(icons[0]->id, "");
    EXPECT_EQ(icons[1]->icon, "b.png");
    EXPECT_EQ(icons[1]->priority, 5);
    EXPECT_EQ(icons[1]->id, "com.example.game");
    EXPECT_TRUE(icons[1]->isLoaded);
    // Once an icon is ready, iconUrl holds the path of the cached copy and no longer the server's
    // address.
    EXPECT_EQ(icons[1]->iconUrl, KelvaraSDK::AssetDownloader::CacheFilePath(server->url("/icon/b.png")));
    EXPECT_TRUE(Catalogue().inited);
    EXPECT_FALSE(Catalogue().IsShowAd()) << "icons without any app";
}

TEST_F(SelfAdTest, a_catalogue_with_any_fault_is_refused_whole_and_nothing_of_it_is_fetched) {
    constexpr const char* kApp = R"j("url":"market://details?id=x","id":"x")j";
    // Each text is built to fail for one reason, and the app entries share kApp so that the link
    // and the id aren't the cause. The first list puts a good "a.png" ahead of a bad entry, which
    // shows that nothing is taken over before the whole text has been checked.
    const std::vector<std::string> refused = {
        "<html>not here</html>",
        R"j(["show","true"])j",
        R"j({"show":"true","icon":["a.png","c.png,x"]})j",
        R"j({"show":"true","icon":["a.png,-2"]})j",
        R"j({"show":"true","icon":["a.png,"]})j",
        R"j({"show":"true","icon":["../../etc/a.png"]})j",
        R"j({"show":"true","icon":["a.png?x=1"]})j",
        R"j({"show":"true","icon":[5]})j",
        R"j({"show":"true","icon":"a.png"})j",
        std::string(R"j({"show":"true","app":[{)j") + kApp + R"j(,"priority":-1}]})j",
        std::string(R"j({"show":"true","app":[{)j") + kApp + R"j(,"priority":"3"}]})j",
        std::string(R"j({"show":"true","app":[{)j") + kApp + R"j(,"reward":1.5}]})j",
        std::string(R"j({"show":"true","app":[{)j") + kApp + R"j(,"portrait_pic":["p.png,1x"]}]})j",
        std::string(R"j({"show":"true","app":[{)j") + kApp + R"j(,"lanscape_pic":["p.png,-1"]}]})j",
        R"j({"show":"true","app":[{"url":"javascript:alert(1)","id":"x"}]})j",
        R"j({"show":"true","app":[{"url":"http://plain.example/?id=x","id":"x"}]})j",
        R"j({"show":"true","app":[{"id":"x"}]})j",
        R"j({"show":"true","app":["x"]})j",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        Fresh();
        // The server's request log lives on through Fresh and grows with each text, so the check
        // below works on the difference.
        const size_t before = server->requests().size();
        Start(text);
        EXPECT_EQ(server->requests().size(), before + 1) << "only the catalogue itself";
        EXPECT_TRUE(Catalogue().selfAdIconList.empty());
        EXPECT_TRUE(Catalogue().selfAdUnitList.empty());
        EXPECT_FALSE(Catalogue().inited);
    }
}

TEST_F(SelfAdTest, the_build_orientation_picks_the_pictures_fetched_and_failed_files_stay_not_ready) {
    platform::Identity::Set(platform::Platform::Android);
    platform::AndroidBridge::SetInstalledPackages({"com.example.one"});
    // Set once ahead of the loop: the package list outlives Fresh, and it has to be known before
    // the catalogue is read, since each app carries its own installed flag.
    KelvaraSDK::KelvaraUtils::GetAllPackages();
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        Fresh();
        iconMessages = 0;
        // Fresh has just emptied the bus, and with it the listener from SetUp, so it is added
        // again before the downloads start.
        KelvaraSDK::PubSub::AddListener<std::shared_ptr<SelfAdIconData>>(
            SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED,
            [this](std::shared_ptr<SelfAdIconData>) { ++iconMessages; });
        KelvaraSDK::Config::AD_ORIENTATION = orientation;
        // The pictures get their own base in each round, so their hit counts start at zero, while
        // the icons keep one address and are found in the cache the second time.
        const std::string base = "/o" + std::to_string(orientation) + "/pic/";
        ServeFiles(*server, base);
        Start(kTwoApps, base);
        const char* shown = orientation == 1 ? "two_l.png" : "two_p.png";
        const char* ignored = orientation == 1 ? "two_p.png" : "two_l.png";
        EXPECT_EQ(server->hits(base + shown), 1u);
        EXPECT_EQ(server->hits(base + ignored), 0u);
        if (orientation == 0) {
            EXPECT_EQ(iconMessages, 2u) << "one per icon fetched, none for the broken one";
            EXPECT_EQ(server->hits("/icon/broken.png"), 1u) << "no picture: refused, not tried again";
        } else {
            EXPECT_EQ(iconMessages, 0u) << "icons already cached are ready at once, without a message";
            EXPECT_EQ(server->hits("/icon/a.png"), 1u) << "not fetched again";
        }
        const auto& apps = Catalogue().selfAdUnitList;
        ASSERT_EQ(apps.size(), 2u);
        EXPECT_TRUE(apps[0]->packageInstalled);
        EXPECT_FALSE(apps[0]->IsLoaded()) << "an installed app is never shown";
        EXPECT_TRUE(apps[1]->IsLoaded());
        // Index 2 is broken.png. It stays in the list as not ready and is not removed.
        EXPECT_FALSE(Catalogue().selfAdIconList[2]->isLoaded);
        EXPECT_TRUE(Catalogue().IsShowAd());
        // The pick is random, so one try would prove little. In portrait the missing gone.png
        // weighs 1 against 2, and a draw that included it would avoid it twenty times running with
        // a chance of (2/3)^20, about 0.0003.
        for (int i = 0; i < 20; ++i) {
            const auto promo = Catalogue().GetAvaiableAd(std::string("quit"), true);
            ASSERT_TRUE(promo.has_value());
            EXPECT_EQ(promo->assetName, shown) << "the picture that failed is never picked";
            EXPECT_EQ(promo->texture, KelvaraSDK::AssetDownloader::CacheFilePath(server->url(base + shown)));
        }
        // The icon of the installed app finds no app to show; an icon for no app finds any.
        EXPECT_FALSE(Catalogue().GetAvaiableAd(*Catalogue().selfAdIconList[2], true).has_value());
        EXPECT_TRUE(Catalogue().GetAvaiableAd(*Catalogue().selfAdIconList[0], true).has_value());
        // The only icon that names this app is broken.png, which never became ready, so there is
        // none to give.
        EXPECT_EQ(Catalogue().GetRandomIcon("com.example.one", true), nullptr);
    }
}

TEST_F(SelfAdTest, show_false_reads_and_fetches_everything_but_shows_nothing) {
    ServeFiles(*server, "/pic/");
    std::string text = kTwoApps;
    // The 6 counts the quotes along with the word. The first match is the value of "show", which
    // stands at the head of the text.
    text.replace(text.find("\"true\""), 6, "\"false\"");
    Start(text);
    EXPECT_EQ(Catalogue().selfAdUnitList.size(), 2u);
    EXPECT_EQ(server->hits("/pic/one_p.png"), 1u);
    // The pictures are ready, so it is the unset inited flag that keeps the ads from showing.
    EXPECT_TRUE(Catalogue().selfAdUnitList[1]->IsLoaded());
    EXPECT_FALSE(Catalogue().inited);
    EXPECT_FALSE(Catalogue().IsShowAd());
}

TEST_F(SelfAdTest, refused_base_addresses_fall_back_to_the_asset_server) {
    // Each address fails for its own reason: plain http to a foreign host, a file address, and a
    // user name placed before the host.
    Catalogue().Init("http://plain.example/conf", "file:///etc/", "https://user@evil.example/pic/");
    EXPECT_EQ(Catalogue().mConfUrl, server->url(SelfAd::kConfPath));
    EXPECT_EQ(Catalogue().mIconUrl, server->url(SelfAd::kIconPath));
    EXPECT_EQ(Catalogue().mPicUrl, server->url(SelfAd::kPicPath));
    Fresh();
    Catalogue().Init("", "", "https://cdn.example/pic/");
    EXPECT_EQ(Catalogue().mConfUrl, platform::Hosts::AssetHost() + SelfAd::kConfPath);
    // The addresses are judged one by one: an acceptable picture base is kept although the
    // catalogue address fell back.
    EXPECT_EQ(Catalogue().mPicUrl, "https://cdn.example/pic/");
}

TEST_F(SelfAdTest, weighted_picks_follow_the_priorities) {
    struct Case {
        std::vector<int> priorities;
        int r;
        int picked;
    };
    // r runs over the summed weights from 0. For {1, 3} the value 0 falls to the first entry, 1 to
    // 3 fall to the second, and 4 is past the end and gives -1. An entry of weight 0 has no range,
    // so {2, 0, 1} with r = 2 goes to index 2.
    for (const Case& c : {Case{{1, 3}, 0, 0}, Case{{1, 3}, 1, 1}, Case{{1, 3}, 3, 1}, Case{{1, 3}, 4, -1},
                          Case{{0, 2}, 0, 1}, Case{{2, 0, 1}, 2, 2}, Case{{0, 0}, 0, -1}, Case{{}, 0, -1}}) {
        EXPECT_EQ(KelvaraSDK::PickWeightedIndex(c.priorities, c.r), c.picked) << c.r;
    }
    // Two ready apps of priority 1 and 3: the second about three times in four.
    auto app = [](int priority) {
        auto a = std::make_shared<KelvaraSDK::SelfAdUnitData>();
        a->priority = priority;
        auto picture = std::make_shared<KelvaraSDK::SelfAdUnitAsset>();
        picture->isLoaded = true;
        a->assetsPortrait.push_back(picture);
        return a;
    };
    const std::vector<std::shared_ptr<KelvaraSDK::SelfAdUnitData>> apps = {app(1), app(3)};
    // A fixed seed makes the draws the same on each run, so the check below can't fail by chance
    // now and then.
    engine::Random::InitState(7);
    int second = 0;
    for (int i = 0; i < 4000; ++i) second += Catalogue().GetRandomAdUnit(apps) == apps[1];
    // With 4000 draws the share has a standard deviation of about 0.007, so 0.03 allows more than
    // four of them.
    EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
}

TEST_F(SelfAdTest, the_promo_link_carries_the_encoded_referrer) {
    // The inner "=", "&" and "," are escaped as %3D, %26 and %2C, so the referrer stays a single
    // parameter of the outer link and isn't split at its own "&".
    EXPECT_EQ(SelfAd::PromoLink("market://details?id=com.example.game", "p1.png", "quit"),
              "market://details?id=com.example.game&referrer=utm_source%3D" + platform::Hosts::BundleId() +
                  "%26utm_campaign%3Dp1.png%2Cquit");
    // Escaping works on UTF-8 bytes, so the one letter é becomes two escapes, while "~_-." pass
    // unchanged.
    EXPECT_EQ(SelfAd::EscapeDataString("a b/é~_-."), "a%20b%2F%C3%A9~_-.");
}
