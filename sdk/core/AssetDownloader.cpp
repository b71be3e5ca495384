/*
 * Runs a single download loop over a queue of URLs. Download adds a task, or joins its callback to
 * one already queued, and DownloadStep fetches the head until the queue is empty or the network is
 * closed. Success goes to OnReqFinishCallback, which removes the task, stores a file if one was
 * asked for, and answers the waiting callbacks. Failure goes to OnReqErrorCallback, which either
 * leaves the task at the head for another pass or drops it. The task list and the callback map
 * share the URL's hash as key and must change together.
 */
#include "sdk/core/AssetDownloader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/Paths.h"
#include "platform/Network.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

namespace {
bool gNetworkAllowed = false;

// Matches the form of a cache file name, 32 lowercase hex digits, so TrimCache leaves other files
// in the data folder alone.
bool IsCacheName(const std::string& name) {
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
}  // namespace

AssetDownloader::Limits& AssetDownloader::limits() {
    static Limits limits;
    return limits;
}

void AssetDownloader::SetNetworkAllowed(bool allowed) {
    gNetworkAllowed = allowed;
    if (!allowed) return;
    // Tasks queued while the network was closed have no loop running for them, so opening it must
    // start one. Closing it lets a request in progress finish; the loop then stops before the
    // next.
    if (AssetDownloader* live = Peek(); live && !live->mIsRunning && !live->mTaskList.empty())
        live->StartStep();
}

bool AssetDownloader::IsNetworkAllowed() {
    return gNetworkAllowed;
}

void AssetDownloader::Download(bool isContent, const std::string& url, float delay, int retry,
                               bool disableCache, Callback callback) {
    const std::string key = KelvaraUtils::Md5Sum(url);
    // A joined request adds only its callback: the first request's kind, retry count and cache
    // flag stay in force for all who wait on that URL.
    if (IsTaskExisted(key)) {
        mTaskDict[key].push_back(std::move(callback));
        return;
    }
    DownloadTask task;
    task.url = url;
    task.isContent = isContent;
    task.callback = callback;
    task.delay = delay;
    task.retry = retry;
    task.hashKey = key;
    task.disableCache = disableCache;
    mTaskList.push_back(std::move(task));
    mTaskDict[key] = {std::move(callback)};
    if (!mIsRunning) StartStep();
}

bool AssetDownloader::IsTaskExisted(const std::string& hashKey) const {
    return mTaskDict.count(hashKey) > 0 || (mCurrentTask && mCurrentTask->hashKey == hashKey);
}

std::string AssetDownloader::CacheFilePath(const std::string& url) {
    return engine::Paths::DataDir() + "/" + KelvaraUtils::Md5Sum(url);
}

bool AssetDownloader::IsAssetCached(const std::string& url) {
    std::error_code ec;
    // The error_code overload makes a file system error count as not cached instead of throwing.
    return std::filesystem::is_regular_file(CacheFilePath(url), ec);
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) {
    return IsAssetCached(url) ? CacheFilePath(url) : std::string();
}

bool AssetDownloader::IsPicture(const std::string& data) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kJpeg[] = {0xff, 0xd8, 0xff};
    auto starts = [&](const unsigned char* magic, size_t n) {
        // The size test comes first, so data shorter than the signature is never read past its
        // end.
        return data.size() >= n &&
               std::equal(magic, magic + n, reinterpret_cast<const unsigned char*>(data.data()));
    };
    return starts(kPng, sizeof kPng) || starts(kJpeg, sizeof kJpeg);
}

void AssetDownloader::StartStep() {
    DownloadStep().BindTo(this);
}

engine::Task<void> AssetDownloader::DownloadStep() {
    // mIsRunning keeps a second loop from working on the same head while this one is suspended.
    if (mIsRunning) co_return;
    mIsRunning = true;
    // Each pass takes the head of the queue; the next task starts as soon as one ends.
    while (!mTaskList.empty() && gNetworkAllowed) {
        // A copy, because the callbacks below take task.url by reference and still use it after
        // RemoveCurrentTask has popped the head.
        const DownloadTask task = mTaskList.front();
        mCurrentTask = task;
        if (task.failures > 0) {
            const Limits& l = limits();
            // With the default limits the waits are 1, 2, 4, 8 and 16 seconds, then 30, since the
            // sixth would be 32. Later tasks wait behind the retry.
            const double wait =
                std::min(l.maxRetryWaitSeconds, l.firstRetryWaitSeconds * std::pow(2.0, task.failures - 1));
            co_await engine::WaitUnscaledSeconds(wait);
        }
        engine::WebRequestOptions options;
        options.timeoutSeconds = limits().timeoutSeconds;
        options.connectTimeoutSeconds = limits().connectTimeoutSeconds;
        options.maxBytes = task.isContent ? limits().maxTextBytes : limits().maxFileBytes;
        if (task.disableCache) options.headers.push_back("Expect:");
        ++mRequestsSent;
        const engine::WebResponse response = co_await platform::Network::Fetch(task.url, std::move(options));
        if (response.ok()) {
            OnReqFinishCallback(true, task.url, response.body);
        } else {
            OnReqErrorCallback(!response.error.empty() ? response.error
                                                       : "HTTP status " + std::to_string(response.status));
        }
    }
    mCurrentTask.reset();
    mIsRunning = false;
}

void AssetDownloader::OnReqFinishCallback(bool isSuccess, const std::string& reqUrl,
                                          const std::string& data) {
    if (!isSuccess) {
        OnReqErrorCallback("the request failed");
        return;
    }
    if (!mCurrentTask || mTaskList.empty()) return;
    const bool isContent = mCurrentTask->isContent;
    const std::string key = mCurrentTask->hashKey;
    // Taken out before anyone is answered: a callback that asks again queues a new task.
    std::vector<Callback> waiting = std::move(mTaskDict[key]);
    // Also clears mCurrentTask, so the same URL asked for again from a callback counts as new. The
    // loop is still running then and picks it up on its next pass.
    RemoveCurrentTask();
    std::string answer = DataAsText(data);
    if (!isContent) {
        if (!IsPicture(data)) {
            KelvaraUtils::Log("AssetDownloader " + reqUrl +
                              " is not a PNG or JPEG picture; nothing is cached");
            return;
        }
        answer = CacheFilePath(reqUrl);
        try {
            KelvaraUtils::CreateFile(answer, std::vector<uint8_t>(data.begin(), data.end()));
        } catch (const std::exception& e) {
            KelvaraUtils::Log("AssetDownloader cannot cache " + reqUrl + ": " + e.what());
            return;
        }
        // Trimmed before the callbacks run, with the new file spared, so the path they receive is
        // not removed by this trim.
        TrimCache(answer);
    }
    for (auto& callback : waiting) {
        if (!callback) continue;
        // Caught for each callback, so one that throws a std::exception neither silences those
        // after it nor breaks out of the download loop.
        try {
            callback(answer);
        } catch (const std::exception& e) {
            KelvaraUtils::Log("AssetDownloader a callback of " + reqUrl + " failed: " + e.what());
        }
    }
}

// Counts are changed on the queued head, not on the loop's copy, so the next pass sees them. A
// task with retry 2 gets three attempts: retry goes 2, 1, 0 and the third failure drops it.
void AssetDownloader::OnReqErrorCallback(const std::string& error) {
    if (mTaskList.empty()) return;
    DownloadTask& head = mTaskList.front();
    if (head.retry <= 0) {
        KelvaraUtils::Log("AssetDownloader " + head.url + " failed (" + error + "); dropped after " +
                          std::to_string(head.failures + 1) + " attempt(s)");
        RemoveCurrentTask();
        return;
    }
    KelvaraUtils::Log("AssetDownloader " + head.url + " failed (" + error + "); " +
                      std::to_string(head.retry) + " retry(s) left");
    --head.retry;
    ++head.failures;
}

void AssetDownloader::RemoveCurrentTask() {
    if (mTaskList.empty()) return;
    mTaskDict.erase(mTaskList.front().hashKey);
    mTaskList.pop_front();
    mCurrentTask.reset();
}

// Removes the oldest cache files by write time until the total fits maxCacheBytes. The file named
// by keep counts towards the total but is passed over.
void AssetDownloader::TrimCache(const std::string& keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    struct File {
        fs::path path;
        uintmax_t size;
        fs::file_time_type time;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(engine::Paths::DataDir(), ec)) {
        if (!entry.is_regular_file(ec) || !IsCacheName(entry.path().filename().string())) continue;
        const File f{entry.path(), entry.file_size(ec), entry.last_write_time(ec)};
        total += f.size;
        files.push_back(f);
    }
    if (total <= limits().maxCacheBytes) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
    for (const File& f : files) {
        if (total <= limits().maxCacheBytes) break;
        if (f.path == fs::path(keep)) continue;
        // Only a file really removed lowers the total; if one cannot be deleted, the next oldest
        // is tried.
        if (fs::remove(f.path, ec)) total -= f.size;
    }
}

void AssetDownloader::OnDestroy() {
    Singleton<AssetDownloader>::OnDestroy();
    mTaskList.clear();
    mTaskDict.clear();
}

}  // namespace KelvaraSDK
