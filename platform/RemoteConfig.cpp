/*
 * Plays a remote-configuration service with three sets of values: defaults, fetched and active. A
 * fetch fills the fetched set, an activation copies it over the active one, and lookups read
 * active first, then defaults. Calls that take a callback are recorded at once but do their work
 * inside Later, so state changes in a later frame and the script is read at that moment. Calls
 * queued in the same frame run in the order made, so an activation queued right after a fetch sees
 * its values.
 */
#include "platform/RemoteConfig.h"

#include <charconv>
#include <fstream>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "platform/CallLog.h"
#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform {

namespace {

using Json = nlohmann::json;

struct State {
    Json defaults = Json::object();
    Json fetched = Json::object();
    Json active = Json::object();
    // True from a successful fetch until the next activation, so one fetch is activated at most
    // once.
    bool hasFetched = false;
    ConfigInfo info;
    RemoteConfigScript script;
};

State& S() {
    return StandInState<State>();
}

void Record(std::string_view name, CallArgs args = CallArgs::object()) {
    CallLog::Record("remote_config", name, std::move(args));
}

// An object of values from a file; nothing when the file is missing, a log line when it is bad.
Json ReadValues(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Json::object();
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object
    // either, so one check covers both a syntax error and a file holding, say, an array.
    Json values = Json::parse(in, nullptr, false);
    if (!values.is_object()) {
        engine::Log::Warning("remote config: " + path + " is not a JSON object of values; it is ignored");
        return Json::object();
    }
    return values;
}

Json ServerValues() {
    // Scripted values replace both files; they are not merged with them.
    if (S().script.serverValues) return *S().script.serverValues;
    Json values = ReadValues(engine::Paths::ResolveAsset("RemoteConfig/values.json"));
    const Json over = ReadValues(engine::Paths::DataDir() + "/remote_config/values.json");
    // Merged by top-level key: a key in the data folder's file replaces the shipped value whole,
    // and the other shipped keys stay.
    for (const auto& [k, v] : over.items()) values[k] = v;
    return values;
}

// One fetch: the outcome the script says, the values kept as fetched (not active).
TaskResult Fetch() {
    const RemoteConfigScript& script = S().script;
    const int64_t now = engine::WallClock::NowUnixMillis();
    ConfigInfo& info = S().info;
    // Throttling is tested before the scripted outcome and wins over it. With a limit of 5000, a
    // fetch at 4999 is throttled and one at 5000 is not; the default limit of 0 throttles nothing.
    if (now < script.throttledUntilMillis) {
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Throttled;
        info.throttledEndTimeMillis = script.throttledUntilMillis;
    } else if (script.fetchStatus == LastFetchStatus::Success) {
        S().fetched = ServerValues();
        S().hasFetched = true;
        info.lastFetchStatus = LastFetchStatus::Success;
        info.fetchTimeMillis = now;
    } else {
        // Values from an earlier fetch that still await activation are left alone, here and when
        // throttled.
        info.lastFetchStatus = script.fetchStatus;
        info.lastFetchFailureReason = script.failureReason;
    }
    // The flags come straight from the script, apart from the status above, so a test can pair any
    // outcome with a cancelled or faulted task.
    return {script.cancelFetch, script.faultFetch};
}

bool Activate() {
    if (!S().hasFetched) return false;
    // Compared before the copy, since afterwards the two sets are equal.
    const bool changed = S().active != S().fetched;
    // The whole set is replaced, so a key absent from the latest fetch is no longer active and
    // lookups fall back to its default.
    S().active = S().fetched;
    S().hasFetched = false;
    return changed;
}

}  // namespace

const char* Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

double ConfigValue::DoubleValue() const {
    if (mValue.is_number()) return mValue.get<double>();
    if (mValue.is_boolean()) return mValue.get<bool>() ? 1 : 0;
    if (mValue.is_string()) {
        const std::string& text = mValue.get_ref<const std::string&>();
        double out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be a number: "1.5" gives 1.5, while "1.5x", " 1.5" and "" give 0.
        // from_chars ignores the locale, so the decimal point is the same on every device.
        if (ec == std::errc() && end == text.data() + text.size()) return out;
    }
    return 0;
}

std::string ConfigValue::StringValue() const {
    if (mValue.is_string()) return mValue.get<std::string>();
    // Tested before dump, which would turn a null into the text "null".
    if (mValue.is_null()) return {};
    return mValue.dump();
}

void RemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    Record("CheckAndFixDependenciesAsync");
    Later([then = std::move(then)] {
        if (then) then(S().script.dependencies);
    });
}

void RemoteConfig::SetLogLevelDebug() {
    Record("SetLogLevel", {{"level", "Debug"}});
}

void RemoteConfig::SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults,
                                    std::function<void()> then) {
    CallArgs args = CallArgs::object();
    for (const auto& [k, v] : defaults) args[k] = v;
    Record("SetDefaultsAsync", {{"defaults", args}});
    Later([defaults, then = std::move(then)] {
        // Merged into the earlier defaults: a repeated key takes the new value and the others
        // stay.
        for (const auto& [k, v] : defaults) S().defaults[k] = v;
        if (then) then();
    });
}

void RemoteConfig::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskResult)> then) {
    // The expiration is only recorded; a recent fetch does not stop a new one.
    Record("FetchAsync", {{"cacheExpirationSeconds", cacheExpirationSeconds}});
    Later([then = std::move(then)] {
        const TaskResult result = Fetch();
        if (then) then(result);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> then) {
    Record("ActivateAsync");
    Later([then = std::move(then)] {
        const bool changed = Activate();
        if (then) then(changed);
    });
}

void RemoteConfig::FetchAndActivateAsync(std::function<void(bool)> then) {
    Record("FetchAndActivateAsync");
    Later([then = std::move(then)] {
        // The result is not passed on. After a failed fetch, Activate still applies values left
        // waiting by an earlier one.
        Fetch();
        const bool changed = Activate();
        if (then) then(changed);
    });
}

ConfigInfo RemoteConfig::Info() {
    return S().info;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    // A key that is active with a null value still hides its default.
    if (auto it = S().active.find(key); it != S().active.end()) return ConfigValue(*it);
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return ConfigValue(*it);
    return ConfigValue();
}

RemoteConfigScript& RemoteConfig::Script() {
    // A reference to the live script, so edits also affect answers already queued but not yet run.
    return S().script;
}

void RemoteConfig::LogEvent(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& parameters) {
    CallArgs args = CallArgs::object();
    for (const auto& [k, v] : parameters) args[k] = v;
    // Only the call log receives the event; no answer is queued.
    Record("LogEvent", {{"name", name}, {"parameters", args}});
}

}  // namespace platform
