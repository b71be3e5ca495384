#pragma once
// The remote-configuration service, stood in locally. The "server" values come from
// assets/RemoteConfig/values.json, with values.json in the data folder's "remote_config" over
// it (a tester's own experiment); a test scripts them directly. Fetched values are kept apart
// from the active ones until an activation; the dependency status, the fetch outcome and
// throttling are scripted. Every call is recorded (CallLog, service "remote_config") and every
// answer comes on the main thread in a later frame.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* Name(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMillis = 0;
    int64_t fetchTimeMillis = 0;
};

// One value as the service hands it out: a number, a text or nothing.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(nlohmann::json value) : mValue(std::move(value)) {}
    // A number as it is; a text read with "." as the decimal point; anything else 0.
    double DoubleValue() const;
    // A text as it is; a number or a switch in its JSON form; nothing as "".
    std::string StringValue() const;

private:
    nlohmann::json mValue;
};

// How a task of the service ended.
struct TaskResult {
    bool cancelled = false;
    bool faulted = false;
};

struct RemoteConfigScript {
    DependencyStatus dependencies = DependencyStatus::Available;
    std::optional<nlohmann::json> serverValues;  // set: these instead of the files
    LastFetchStatus fetchStatus = LastFetchStatus::Success;
    FetchFailureReason failureReason = FetchFailureReason::Error;
    int64_t throttledUntilMillis = 0;  // a fetch before this wall-clock time is throttled
    bool cancelFetch = false;
    bool faultFetch = false;
};

class RemoteConfig {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then);
    static void SetLogLevelDebug();
    static void SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults,
                                 std::function<void()> then);
    static void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskResult)> then);
    // Answers whether the activation changed the active values.
    static void ActivateAsync(std::function<void(bool)> then);
    static void FetchAndActivateAsync(std::function<void(bool)> then);
    static ConfigInfo Info();
    // The active value, else the default, else nothing.
    static ConfigValue GetValue(const std::string& key);
    static RemoteConfigScript& Script();
    // An app-analytics event of the service's own.
    static void LogEvent(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& parameters = {});
};

}  // namespace platform
