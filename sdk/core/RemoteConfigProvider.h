#pragma once
// Where the SDK's remote settings come from: a lookup from a setting name to its text. The
// engine's remote-settings service answers first; when it still has no provider list after a
// fixed schedule of retries, the settings table on the asset server is fetched and, once it
// has loaded, answers every setting for the rest of the run.
#include <optional>
#include <string>
#include <vector>

namespace KelvaraSDK {

// One row of the settings table; only key and value are read.
struct RemoteConfigObject {
    std::string key, type, value, segment, priority;
};

class RemoteConfigProvider {
public:
    virtual ~RemoteConfigProvider() = default;
    virtual void Init() {}
    virtual std::string GetValue(const std::string& key);

    bool ready() const { return mReady; }
    static bool isFromCDN() { return sIsFromCDN; }
    static const std::vector<RemoteConfigObject>& configs() { return sConfigs; }

    // The value of the first table row of that key; "" when there is none.
    std::string GetValueFromCache(const std::string& key) const;
    // Asks the downloader for the table (text, no delay, 3 retries); a table that reads
    // replaces the rows and answers from then on, one that does not changes nothing.
    void FetchFromCDN();
    // The table's address: the asset server + "/kelvara/unity_remote_config/" + bundle id + ".csv".
    static std::string TableUrl();

    // The comma-separated table: a header naming key, type, value, segment, priority in any
    // order, then one row per line; nothing when the text has no usable header.
    static std::optional<std::vector<RemoteConfigObject>> ParseTable(const std::string& text);
    // Applies a delivered table text; false (and a log line) when it does not read.
    static bool ApplyTable(const std::string& text);
    // Back to no table (tests).
    static void ResetForTest();

protected:
    void setReady(bool ready) { mReady = ready; }

private:
    bool mReady = false;
    static inline bool sIsFromCDN = false;
    static inline std::vector<RemoteConfigObject> sConfigs;
};

// The provider over the engine's remote-settings service, with the fallback schedule: the
// first empty "ad_provider" counts a retry, each later count at least retryDelay seconds of
// game time after the previous one, and after maxRetryTimes counts every empty ask fetches the
// table (the downloader joins a request already queued).
class EngineRemoteConfig : public RemoteConfigProvider {
public:
    void Init() override;
    std::string GetValue(const std::string& key) override;
    void Check(const std::string& value);

    float retryDelay = 3.0f;
    int maxRetryTimes = 5;
    bool isAvailable = false;
    static inline int retryTimes = 0;
    static inline double retryStartTime = 0;

    static void ResetForTest();
};

}  // namespace KelvaraSDK
