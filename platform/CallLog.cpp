/*
 * Keeps recorded calls in one growing list and, when file writing is on, appends each one to a
 * file per service as well. Record is the way in; Calls and Of read the list back, and Clear
 * empties it without touching the files or the switch.
 */
#include "platform/CallLog.h"

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform {

namespace {

struct State {
    std::vector<PlatformCall> calls;
    bool files = false;
};

State& S() {
    return StandInState<State>();
}

}  // namespace

void CallLog::Record(std::string_view service, std::string_view name, CallArgs args) {
    S().calls.push_back({std::string(service), std::string(name), std::move(args)});
    if (!S().files) return;
    // The reference stays valid because nothing below adds to the list before the function
    // returns.
    const PlatformCall& call = S().calls.back();
    const std::string path = FilePath(service);
    std::error_code ec;
    // The error code is ignored here, since a missing folder shows up as a failed open below. The
    // call is already in memory by then.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        engine::Log::Warning("calls: cannot write " + path);
        return;
    }
    CallArgs line = CallArgs::object();
    line["call"] = call.name;
    line["frame"] = engine::Time::frameCount();
    line["args"] = call.args;
    out << line.dump() << '\n';
}

// This is the live list: a later Record or Clear can invalidate iterators and references into it,
// while Of returns copies.
const std::vector<PlatformCall>& CallLog::Calls() {
    return S().calls;
}

std::vector<PlatformCall> CallLog::Of(std::string_view service) {
    std::vector<PlatformCall> out;
    for (const auto& c : S().calls)
        if (c.service == service) out.push_back(c);
    return out;
}

std::vector<PlatformCall> CallLog::Of(std::string_view service, std::string_view name) {
    std::vector<PlatformCall> out;
    for (const auto& c : S().calls)
        if (c.service == service && c.name == name) out.push_back(c);
    return out;
}

void CallLog::Clear() {
    S().calls.clear();
}

void CallLog::WriteFiles(bool on) {
    S().files = on;
}

std::string CallLog::FilePath(std::string_view service) {
    return engine::Paths::DataDir() + "/calls/" + std::string(service) + ".jsonl";
}

}  // namespace platform
