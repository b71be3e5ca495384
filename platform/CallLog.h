#pragma once
// Every call the game makes of a stand-in service, in order, with its arguments as typed JSON
// values (text, whole numbers, decimals, true/false). Tests read them in memory; the desktop game
// also writes each as one JSON line to "calls/<service>.jsonl" in the data folder, so a person can
// read what the game would have sent.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using CallArgs = nlohmann::ordered_json;

struct PlatformCall {
    std::string service;  // "store", "event_analytics", "game_analytics", "attribution", ...
    std::string name;     // the operation
    CallArgs args;        // an object of named arguments
};

class CallLog {
public:
    static void Record(std::string_view service, std::string_view name, CallArgs args = CallArgs::object());
    static const std::vector<PlatformCall>& Calls();
    // The calls of one service, in order.
    static std::vector<PlatformCall> Of(std::string_view service);
    // The calls of one service and operation, in order.
    static std::vector<PlatformCall> Of(std::string_view service, std::string_view name);
    static void Clear();
    // On: each call is also appended to the data folder's file of its service.
    static void WriteFiles(bool on);
    static std::string FilePath(std::string_view service);
};

}  // namespace platform
