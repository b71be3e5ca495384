/*
 * Drives the asset downloader against a local test server and checks what was sent, what was
 * answered and what landed in the cache. Requests go into one queue worked through in order, and
 * callers asking for a waiting URL share its request. A task that fails uses up its attempts, is
 * dropped without calling back, and lets the queue go on. Nothing arrives inside the asking call:
 * a case queues its requests, then steps frames with Settle or StepUntil before it looks at
 * results.
 */
#include <filesystem>
#include <fstream>

#include "engine/Paths.h"
#include "sdk/core/KelvaraUtils.h"
#include "tests/sdk/NetTest.h"

using KelvaraSDK::AssetDownloader;
using testserver::Fault;

namespace {
// Only the leading bytes count as a picture here: what follows is plain text, and the downloader
// still accepts it.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-picture";
const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "jfif";
}  // namespace

class DownloaderTest : public NetTest {};

TEST_F(DownloaderTest, one_request_per_url_in_the_order_asked_and_joined_callers_answered_in_turn) {
    server->Serve("/a", "A");
    server->Serve("/b", "B");
    server->Serve("/c", "C");
    std::string heard;
    downloader().DownloadContent(server->url("/a"), 0, 3, [&](const std::string& t) { heard += "1" + t; });
    downloader().DownloadContent(server->url("/b"), 0, 3, [&](const std::string& t) { heard += "2" + t; });
    downloader().DownloadContent(server->url("/a"), 0, 3, [&](const std::string& t) { heard += "3" + t; });
    downloader().DownloadContent(server->url("/c"), 0, 3, [&](const std::string& t) { heard += "4" + t; });
    ASSERT_TRUE(Settle());
    // The third call joins the waiting /a task, so its 3A comes straight after 1A and ahead of 2B,
    // and four calls cost three requests.
    EXPECT_EQ(heard, "1A3A2B4C");
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"/a", "/b", "/c"}));
    // Asked again after its answer, a URL is fetched again.
    downloader().DownloadContent(server->url("/a"), 0, 0, [&](const std::string& t) { heard += "5" + t; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server->hits("/a"), 2u);
}

TEST_F(DownloaderTest, nothing_is_sent_until_the_network_is_opened) {
    AssetDownloader::SetNetworkAllowed(false);
    server->Serve("/watch/cat.php", R"({"is_hit":0,"is_teu":0})");
    std::string heard;
    downloader().DownloadContent(server->url("/watch/cat.php"), 0, 3,
                                 [&](const std::string& t) { heard = t; });
    // The condition is never true, so this simply runs the downloader for the full 0.3 seconds.
    StepUntil([] { return false; }, 0.3);
    EXPECT_TRUE(server->requests().empty());
    // The held task is still queued, and tasks are looked up by the MD5 of their URL.
    EXPECT_TRUE(downloader().IsTaskExisted(KelvaraSDK::KelvaraUtils::Md5Sum(server->url("/watch/cat.php"))));
    AssetDownloader::SetNetworkAllowed(true);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(server->hits("/watch/cat.php"), 1u);
}

TEST_F(DownloaderTest, a_fault_fails_the_task_after_its_attempts_and_the_queue_goes_on) {
    // Short limits keep the failing attempts quick. The oversize body is 66560 bytes against a
    // bound of 65536, so it is 1024 over.
    AssetDownloader::limits().timeoutSeconds = 0.5;
    AssetDownloader::limits().maxTextBytes = 64 * 1024;
    AssetDownloader::limits().firstRetryWaitSeconds = 0.05;
    server->oversizeBytes = 65 * 1024;
    struct Case {
        Fault fault;
        const char* name;
    };
    for (const Case& c : {Case{Fault::Hung, "hung"}, Case{Fault::NotFound, "404"},
                          Case{Fault::Truncated, "truncated"}, Case{Fault::Oversize, "oversize"}}) {
        SCOPED_TRACE(c.name);
        // A path for each fault gives each its own hit count, so the 2 expected below belongs to
        // this case alone.
        const std::string path = std::string("/") + c.name;
        server->Serve(path, c.fault, std::string(4000, 'y'));
        server->Serve("/next", "next");
        bool faultAnswered = false;
        std::string next;
        downloader().DownloadContent(server->url(path), 0, 1,
                                     [&](const std::string&) { faultAnswered = true; });
        // Asked while the faulty task is still in the queue, so its answer proves that the failure
        // did not block what came after.
        downloader().DownloadContent(server->url("/next"), 0, 0, [&](const std::string& t) { next = t; });
        ASSERT_TRUE(Settle(20));
        EXPECT_FALSE(faultAnswered);
        // The 1 in the request is the number of retries, not of attempts: one first try plus one
        // retry makes 2 hits.
        EXPECT_EQ(server->hits(path), 2u);
        EXPECT_EQ(next, "next");
    }
    // Slow but inside the time-out is an answer.
    server->slowSeconds = 0.1;
    server->Serve("/slow", Fault::Slow, "late");
    std::string slow;
    downloader().DownloadContent(server->url("/slow"), 0, 0, [&](const std::string& t) { slow = t; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(slow, "late");
}

TEST_F(DownloaderTest, retries_wait_longer_each_time_on_the_virtual_clock) {
    AssetDownloader::limits().firstRetryWaitSeconds = 1;
    server->Serve("/gone", "", 404);
    const double start = engine::Time::unscaledTime();
    std::vector<double> sentAt;
    // A 404 must never reach the callback. Three retries after the first attempt make the 4 hits
    // expected below.
    downloader().DownloadContent(server->url("/gone"), 0, 3, [](const std::string&) { FAIL(); });
    ASSERT_TRUE(StepUntil(
        [&] {
            // Compares the server's count with the times noted so far, adding one entry when a new
            // request is seen.
            if (server->hits("/gone") > sentAt.size()) sentAt.push_back(engine::Time::unscaledTime() - start);
            return !downloader().isRunning();
        },
        30));
    ASSERT_EQ(server->hits("/gone"), 4u);
    ASSERT_EQ(sentAt.size(), 4u);
    // Waits of 1, 2 and 4 s between the four attempts (each measured when its request was seen).
    EXPECT_GE(sentAt[1] - sentAt[0], 0.9);
    // The bounds sit 0.1 s under the real waits because an earlier request seen late makes the
    // measured gap shorter.
    EXPECT_GE(sentAt[2] - sentAt[1], 1.9);
    EXPECT_GE(sentAt[3] - sentAt[2], 3.9);
}

TEST_F(DownloaderTest, only_a_png_or_jpeg_is_cached_under_the_digest_of_its_address) {
    server->Serve("/icon.png", kPng);
    server->Serve("/pic.jpg", kJpeg);
    server->Serve("/fake.png", Fault::NotPicture);
    std::vector<std::string> paths;
    bool fakeAnswered = false;
    // An address not yet cached gives an empty path, not the place where the file would go.
    EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(server->url("/icon.png")), "");
    downloader().DownloadFile(server->url("/icon.png"), 0.2f, 1,
                              [&](const std::string& p) { paths.push_back(p); });
    // The address ends in .png but the body is no picture, so the content decides and nothing is
    // stored.
    downloader().DownloadFile(server->url("/fake.png"), 0.2f, 1,
                              [&](const std::string&) { fakeAnswered = true; });
    // Leaving out the cache still produces a file on disk, whose path the callback receives and
    // whose bytes are compared below.
    downloader().DownloadFileDisableCache(server->url("/pic.jpg"), 2.5f, 1,
                                          [&](const std::string& p) { paths.push_back(p); });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(fakeAnswered);
    EXPECT_FALSE(AssetDownloader::IsAssetCached(server->url("/fake.png")));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0],
              engine::Paths::DataDir() + "/" + KelvaraSDK::KelvaraUtils::Md5Sum(server->url("/icon.png")));
    EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(server->url("/icon.png")), paths[0]);
    std::ifstream in(paths[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kJpeg);
}

TEST_F(DownloaderTest, a_failed_write_or_a_failing_callback_drops_only_its_own_part) {
    server->Serve("/blocked.png", kPng);
    server->Serve("/ok.png", kPng);
    // The cache file's place is taken by a folder, so the write fails.
    std::filesystem::create_directories(AssetDownloader::CacheFilePath(server->url("/blocked.png")) + "/x");
    bool blockedAnswered = false;
    int okAnswers = 0;
    downloader().DownloadFile(server->url("/blocked.png"), 0, 1,
                              [&](const std::string&) { blockedAnswered = true; });
    // Both calls share one task. The first callback counts itself and then throws, and the second
    // must still be called, which gives 2.
    downloader().DownloadFile(server->url("/ok.png"), 0, 1, [&](const std::string&) {
        ++okAnswers;
        throw std::runtime_error("a caller's fault");
    });
    downloader().DownloadFile(server->url("/ok.png"), 0, 1, [&](const std::string&) { ++okAnswers; });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(blockedAnswered);
    // A retry was allowed, yet there is one hit: a failed write is not a failed download and is
    // not fetched again.
    EXPECT_EQ(server->hits("/blocked.png"), 1u);
    EXPECT_EQ(okAnswers, 2);
}

TEST_F(DownloaderTest, a_request_for_the_url_being_answered_is_fetched_anew) {
    server->Serve("/conf", "v");
    int answers = 0;
    // The first answer asks for the same URL from inside its own callback. Joining the task being
    // answered would leave that caller unheard, so a second request goes out.
    downloader().DownloadContent(server->url("/conf"), 0, 0, [&](const std::string&) {
        if (++answers == 1)
            downloader().DownloadContent(server->url("/conf"), 0, 0, [&](const std::string&) { ++answers; });
    });
    // Must also wait for the nested request, whose callback refers to the local counter.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(server->hits("/conf"), 2u);
}

TEST_F(DownloaderTest, the_cache_stays_under_its_bound_and_the_oldest_file_goes_first) {
    // Each file is 23 bytes, so the bound is 46: two files fit exactly, and the third would make
    // 69 and pushes out the oldest.
    AssetDownloader::limits().maxCacheBytes = 2 * kPng.size();
    for (const char* path : {"/1.png", "/2.png", "/3.png"}) {
        server->Serve(path, kPng);
        downloader().DownloadFile(server->url(path), 0, 0, [](const std::string&) {});
        // Settling inside the loop writes the files one after another, so /1.png is certain to be
        // the oldest.
        ASSERT_TRUE(Settle());
        // Distinct times, so the oldest is known.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(AssetDownloader::IsAssetCached(server->url("/1.png")));
    EXPECT_TRUE(AssetDownloader::IsAssetCached(server->url("/2.png")));
    EXPECT_TRUE(AssetDownloader::IsAssetCached(server->url("/3.png")));
}
