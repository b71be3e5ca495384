#pragma once
// The SDK's one download queue. A URL is fetched as text (the body) or as a file (stored in the
// data folder under the MD5 of its address, answered with the path). One request at a time,
// first come first served; a second request for a queued URL joins it; a failing request is
// tried again its retry count of times, each retry after a longer wait; after the last failure
// the task is dropped and its callers hear nothing.
//
// Every request has a time-out and a size limit, so a server that hangs or floods ends as a
// failure and the queue goes on. A file must be a PNG or JPEG picture to be cached, and the
// cache files stay under a size bound (the oldest go first). Until the start-up opens the
// network (after the player answered the consent dialog) requests wait in the queue and none
// is sent.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class AssetDownloader : public Singleton<AssetDownloader> {
public:
    using Callback = std::function<void(const std::string&)>;

    struct DownloadTask {
        std::string url;
        bool isContent = true;
        Callback callback;
        float delay = 0;
        int retry = 0;
        std::string hashKey;
        bool disableCache = false;
        int failures = 0;  // attempts that failed so far, for the wait before the next one
    };

    struct Limits {
        double timeoutSeconds = 15;  // a whole request
        double connectTimeoutSeconds = 10;
        size_t maxTextBytes = 1024 * 1024;        // a text answer
        size_t maxFileBytes = 4 * 1024 * 1024;    // a file answer
        size_t maxCacheBytes = 32 * 1024 * 1024;  // every cache file together
        double firstRetryWaitSeconds = 1;         // doubles at each failure of a task
        double maxRetryWaitSeconds = 30;
    };
    static Limits& limits();

    // Consent first: closed at start; the start-up opens it once the player answered.
    static void SetNetworkAllowed(bool allowed);
    static bool IsNetworkAllowed();

    void Download(bool isContent, const std::string& url, float delay, int retry, bool disableCache,
                  Callback callback);
    void DownloadContent(const std::string& url, float delay, int retry, Callback callback) {
        Download(true, url, delay, retry, false, std::move(callback));
    }
    void DownloadFile(const std::string& url, float delay, int retry, Callback callback) {
        Download(false, url, delay, retry, false, std::move(callback));
    }
    void DownloadFileDisableCache(const std::string& url, float delay, int retry, Callback callback) {
        Download(false, url, delay, retry, true, std::move(callback));
    }

    bool IsTaskExisted(const std::string& hashKey) const;
    static bool IsAssetCached(const std::string& url);
    static std::string GetCachedAssetFilePath(const std::string& url);
    // The cache file of a URL: the data folder + "/" + Md5Sum(url).
    static std::string CacheFilePath(const std::string& url);
    static std::string DataAsText(const std::string& data) { return data; }

    // Completion of the request in progress.
    void OnReqFinishCallback(bool isSuccess, const std::string& reqUrl, const std::string& data);
    void OnReqErrorCallback(const std::string& error);
    void RemoveCurrentTask();

    const std::deque<DownloadTask>& taskList() const { return mTaskList; }
    bool isRunning() const { return mIsRunning; }
    // Requests sent so far (tests and the bench).
    int requestsSent() const { return mRequestsSent; }

    // Whether the bytes begin as a PNG or a JPEG file does.
    static bool IsPicture(const std::string& data);

protected:
    void OnDestroy() override;

private:
    void StartStep();
    engine::Task<void> DownloadStep();
    void Answer(const std::string& key, const std::string& answer);
    void TrimCache(const std::string& keep);

    std::deque<DownloadTask> mTaskList;
    std::map<std::string, std::vector<Callback>> mTaskDict;
    bool mIsRunning = false;
    std::optional<DownloadTask> mCurrentTask;
    int mRequestsSent = 0;
};

}  // namespace KelvaraSDK
