#pragma once
// Small helpers the engine tests share: a temporary folder and a log capture.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace enginetest {

// A fresh folder under the system's temp folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidemoor-test-XXXXXX").string();
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() {
        mOldFilter = engine::Log::Filter();
        engine::Log::SetFilter(engine::LogLevel::Debug);
        engine::Log::SetTestSink(
            [](engine::LogLevel, std::string_view line, void* user) {
                static_cast<LogCapture*>(user)->mLines.emplace_back(line);
            },
            this);
    }
    ~LogCapture() {
        engine::Log::SetTestSink(nullptr, nullptr);
        engine::Log::SetFilter(mOldFilter);
    }
    const std::vector<std::string>& lines() const { return mLines; }
    bool Contains(const std::string& piece) const {
        for (const auto& l : mLines)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> mLines;
    engine::LogLevel mOldFilter;
};

}  // namespace enginetest
