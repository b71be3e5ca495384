/*
 * Records each analytics call in CallLog and imitates the part of the service that has memory:
 * install ids, names of first-only events and user properties. Calls pass through Record, which
 * runs Load first, so the ids exist before anything is logged. With disk keeping on, Load reads
 * the install file and SaveInstall rewrites it; user properties stay in memory.
 */
#include "platform/EventAnalytics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/CallLog.h"
#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform {

namespace {

struct State {
    bool loaded = false;
    bool onDisk = false;
    std::string deviceId, distinctId;
    std::set<std::string> firstSent;
    std::map<std::string, EventValue> user;
    bool consent = false;
};

State& S() {
    return StandInState<State>();
}

std::string InstallPath() {
    return engine::Paths::DataDir() + "/event_analytics/install.json";
}

// Joins two 64-bit random numbers, each padded with zeros to 16 hex digits, into an id of 32
// characters; the buffer of 40 leaves room for the terminator.
std::string NewId() {
    std::random_device rd;
    std::mt19937_64 gen((uint64_t{rd()} << 32) ^ rd());
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return buf;
}

void SaveInstall() {
    // With disk keeping off, the ids and names live in memory alone.
    if (!S().onDisk) return;
    nlohmann::json j = {{"deviceId", S().deviceId},
                        {"distinctId", S().distinctId},
                        {"firstSent", std::vector<std::string>(S().firstSent.begin(), S().firstSent.end())}};
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(InstallPath()).parent_path(), ec);
    // The new content goes to a temporary file that is then renamed over the real one, so the
    // install file is not rewritten in place. The inner block closes the stream before the rename;
    // otherwise buffered text might not be in the file yet.
    const std::string tmp = InstallPath() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump();
    }
    std::filesystem::rename(tmp, InstallPath(), ec);
}

// The install's ids, made on first use.
void Load() {
    if (S().loaded) return;
    S().loaded = true;
    if (S().onDisk) {
        std::ifstream in(InstallPath());
        // Parsing with exceptions off yields a discarded value for broken text. That is not an
        // object, so broken text and a wrong shape take the same path below.
        const nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (j.is_object() && j.value("deviceId", nlohmann::json()).is_string() &&
            j.value("distinctId", nlohmann::json()).is_string()) {
            S().deviceId = j["deviceId"];
            S().distinctId = j["distinctId"];
            if (j.contains("firstSent") && j["firstSent"].is_array())
                for (const auto& n : j["firstSent"])
                    if (n.is_string()) S().firstSent.insert(n.get<std::string>());
        } else if (in) {
            // Reached when the file opened but its content did not fit. A missing file, as on a
            // first start, gives no warning.
            engine::Log::Warning("event analytics: " + InstallPath() +
                                 " cannot be read; a new install id is made");
        }
    }
    // Covers a first start, an unreadable file and memory-only use alike. Both ids are made
    // together and saved at once, so the next start finds the same pair.
    if (S().deviceId.empty()) {
        S().deviceId = NewId();
        S().distinctId = NewId();
        SaveInstall();
    }
}

// The visitor has one overload per type of the variant, so each value keeps its JSON type; a float
// is widened to a double. A new type in EventValue needs an overload here or the visit will not
// compile.
CallArgs Json(const EventValue& v) {
    struct {
        CallArgs operator()(const std::string& s) const { return s; }
        CallArgs operator()(int i) const { return i; }
        CallArgs operator()(double d) const { return d; }
        CallArgs operator()(float f) const { return f; }
        CallArgs operator()(bool b) const { return b; }
        CallArgs operator()(const engine::LocalDateTime& t) const {
            char buf[40];
            // Parts are padded to a fixed width, so month 3 prints as 03. The text is wrapped in
            // an object under "datetime" to tell it from a plain string.
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            return CallArgs{{"datetime", buf}};
        }
    } visit;
    return std::visit(visit, v);
}

CallArgs Json(const EventProperties& properties) {
    CallArgs out = CallArgs::object();
    for (const auto& [k, v] : properties) out[k] = Json(v);
    return out;
}

void Record(std::string_view name, CallArgs args) {
    Load();
    CallLog::Record("event_analytics", name, std::move(args));
}

}  // namespace

void EventAnalytics::StartInstance(const std::string& appId, const std::string& serverUrl) {
    Record("StartInstance", {{"appId", appId}, {"serverUrl", serverUrl}});
}

std::string EventAnalytics::GetDeviceId() {
    Load();
    return S().deviceId;
}

std::string EventAnalytics::GetDistinctId() {
    Load();
    return S().distinctId;
}

void EventAnalytics::Login(const std::string& accountId, const std::string& appId) {
    Record("Login", {{"accountId", accountId}, {"appId", appId}});
}

void EventAnalytics::CalibrateTimeWithNtp(const std::string& host) {
    Record("CalibrateTimeWithNtp", {{"host", host}});
}

void EventAnalytics::EnableAutoTrack(int events, const std::string& appId) {
    Record("EnableAutoTrack", {{"events", events}, {"appId", appId}});
}

void EventAnalytics::Track(const std::string& name, const EventProperties& properties,
                           const std::string& appId) {
    Record("Track", {{"name", name}, {"properties", Json(properties)}, {"appId", appId}});
}

void EventAnalytics::TrackFirst(const std::string& name, const EventProperties& properties,
                                const std::string& appId) {
    // Must come before the insert: the names saved by earlier runs have to be in the set, or an
    // old event would count as first again.
    Load();
    // insert reports whether the name was new. The first "tutorial" is recorded with kept true; a
    // second is still recorded, but with kept false. The app id is not part of the key, so one
    // name counts once across app ids.
    const bool first = S().firstSent.insert(name).second;
    // The file is rewritten just when the set grew, so repeats cost no disk access.
    if (first) SaveInstall();
    Record("TrackFirst",
           {{"name", name}, {"properties", Json(properties)}, {"appId", appId}, {"kept", first}});
}

void EventAnalytics::TrackUpdate(const std::string& name, const std::string& eventId,
                                 const EventProperties& properties, const std::string& appId) {
    Record("TrackUpdate",
           {{"name", name}, {"eventId", eventId}, {"properties", Json(properties)}, {"appId", appId}});
}

void EventAnalytics::TrackOverwrite(const std::string& name, const std::string& eventId,
                                    const EventProperties& properties, const std::string& appId) {
    Record("TrackOverwrite",
           {{"name", name}, {"eventId", eventId}, {"properties", Json(properties)}, {"appId", appId}});
}

void EventAnalytics::UserSet(const EventProperties& properties, const std::string& appId) {
    Record("UserSet", {{"properties", Json(properties)}, {"appId", appId}});
    // Later values replace earlier ones, whatever their type. The app id is recorded but does not
    // separate the properties: one map serves them all.
    for (const auto& [k, v] : properties) S().user[k] = v;
}

void EventAnalytics::UserSetOnce(const EventProperties& properties, const std::string& appId) {
    Record("UserSetOnce", {{"properties", Json(properties)}, {"appId", appId}});
    // try_emplace leaves an existing value alone, so the first value wins, also between repeated
    // keys in one call.
    for (const auto& [k, v] : properties) S().user.try_emplace(k, v);
}

void EventAnalytics::UserAdd(const EventProperties& properties, const std::string& appId) {
    Record("UserAdd", {{"properties", Json(properties)}, {"appId", appId}});
    for (const auto& [k, v] : properties) {
        // get_if returns null unless the variant holds that type, so at most one line below sets
        // the amount; text, a switch or a date adds 0.
        double add = 0;
        if (const auto* i = std::get_if<int>(&v)) add = *i;
        if (const auto* d = std::get_if<double>(&v)) add = *d;
        if (const auto* f = std::get_if<float>(&v)) add = *f;
        double now = 0;
        if (auto it = S().user.find(k); it != S().user.end()) {
            if (const auto* i = std::get_if<int>(&it->second)) now = *i;
            if (const auto* d = std::get_if<double>(&it->second)) now = *d;
        }
        // The sum is stored as a double even when both parts were whole: int 5 plus int 2 becomes
        // 7.0, so readers must ask for a double. A property without a value starts at 0.
        S().user[k] = now + add;
    }
}

void EventAnalytics::SetConsent(bool given) {
    Record("SetConsent", {{"given", given}});
    S().consent = given;
}

std::optional<EventValue> EventAnalytics::UserProperty(const std::string& key) {
    if (auto it = S().user.find(key); it != S().user.end()) return it->second;
    return std::nullopt;
}

void EventAnalytics::KeepOnDisk(bool on) {
    S().onDisk = on;
    // Makes the next Load run again under the new setting. Ids found on disk then replace those in
    // memory, so a device id handed out earlier can change; set this before asking for ids. Names
    // read from the file join those already in the set.
    S().loaded = false;
}

}  // namespace platform
