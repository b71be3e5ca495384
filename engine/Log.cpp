/*
 * Writes each line that passes the filter to stderr, then to the log file if one is open, then to
 * the sink if one is set. One mutex guards all settings and is held for the whole write, so lines
 * from several threads do not mix.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    LogLevel filter = LogLevel::Debug;
    std::FILE* file = nullptr;
    Log::Sink sink = nullptr;
    void* sinkUser = nullptr;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void Log::SetFilter(LogLevel minimum) {
    std::lock_guard lock(State().mutex);
    State().filter = minimum;
}

LogLevel Log::Filter() {
    std::lock_guard lock(State().mutex);
    return State().filter;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // When the file cannot be opened the pointer is null, and lines simply go on to stderr and the
    // sink.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // With the filter at Warning (2), Info (1) is dropped and Error (3) passes. A filter of None
    // drops everything.
    if (level < s.filter || level == LogLevel::None) return;
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
        std::fflush(s.file);
    }
    // The sink runs under the lock, which is not recursive, so it must not call back into Log.
    if (s.sink) s.sink(level, message, s.sinkUser);
}

void Log::SetTestSink(Sink sink, void* user) {
    std::lock_guard lock(State().mutex);
    State().sink = sink;
    State().sinkUser = user;
}

}  // namespace engine
