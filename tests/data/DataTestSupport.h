#pragma once
// Small helpers shared by the data tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        mOldFilter = engine::Log::Filter();
        engine::Log::SetFilter(engine::LogLevel::Debug);
        engine::Log::SetTestSink(&LogCapture::Sink, this);
    }
    ~LogCapture() {
        engine::Log::SetTestSink(nullptr, nullptr);
        engine::Log::SetFilter(mOldFilter);
    }
    int Count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Has(std::string_view part) const { return Count(part) > 0; }

    std::vector<std::string> lines;

private:
    static void Sink(engine::LogLevel, std::string_view line, void* user) {
        static_cast<LogCapture*>(user)->lines.emplace_back(line);
    }
    engine::LogLevel mOldFilter;
};
