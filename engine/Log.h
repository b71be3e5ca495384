#pragma once
// The engine's logger: severity filter, stderr, and a log file in the data folder.
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    // Lines below this level are dropped (the boot limits the log to errors).
    static void SetFilter(LogLevel minimum);
    static LogLevel Filter();
    // Also appends every line that passes the filter to this file; empty path closes it.
    static void SetFile(const std::string& path);
    static void Write(LogLevel level, std::string_view message);

    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    // Tests capture lines here; the sink sees lines after the filter.
    using Sink = void (*)(LogLevel, std::string_view, void* user);
    static void SetTestSink(Sink sink, void* user);
};

}  // namespace engine
