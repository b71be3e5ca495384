/*
 * Holds the non-template helpers: the tagged log line, clock text, delayed calls, time stamps and
 * the seed that the shuffle reseeds with. They keep no state of their own. Delays run as engine
 * tasks, and both time stamps and seed are read from the engine's wall clock.
 */
#include "framework/Utils.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/TimedTasks.h"
#include "framework/Helper.h"

namespace KelvaraGame {

const char* Utils::DebugTypeName(EventDefine::DebugType type) {
    switch (type) {
        case EventDefine::DATA_ACCESS:
            return "DATA_ACCESS";
        case EventDefine::DATA_INFO:
            return "DATA_INFO";
        case EventDefine::DATA_ERROR:
            return "DATA_ERROR";
        case EventDefine::GAMEPLAY_INFO:
            return "GAMEPLAY_INFO";
        case EventDefine::STAT_INFO:
            return "STAT_INFO";
    }
    // A value outside the cases above ends here, and its log line reads "[debug:]".
    return "";
}

void Utils::DebugLog(EventDefine::DebugType type, const std::string& info) {
    engine::Log::Info(std::string("[KelvaraGame] [debug:") + DebugTypeName(type) + "] " + info);
}

std::string Utils::FormatTime(int time) {
    char text[32];
    // The largest int still fits the buffer: 2147483647 s gives "35791394:07".
    std::snprintf(text, sizeof text, "%02d:%02d", time / 60, time % 60);
    return text;
}

engine::Task<> Utils::DoWaitFor(float time, Callback cb) {
    co_await engine::WaitSeconds(time);
    if (cb) cb();
}

void Utils::WaitFor(float time, Callback cb) {
    engine::TimedTasks::Run(DoWaitFor(time, std::move(cb)));
}

int64_t Utils::GetTimeStamp(bool isUtc) {
    if (isUtc) return engine::WallClock::NowUnixSeconds();
    return Helper::CalendarSeconds(engine::WallClock::NowLocal());
}

bool Utils::IsVeryClose(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The limit applies to the squared distance: 0.03 apart on one axis gives 0.0009 and passes,
    // 0.04 gives 0.0016 and does not.
    return dx * dx + dy * dy + dz * dz < 0.001f;
}

int32_t Utils::ClockTickSeed() {
    // An engine tick is 100 ns; its low 32 bits are the seed.
    const int64_t ticks = engine::WallClock::NowUnixMillis() * 10000;
    // Bit 31 becomes the sign, so the seed can be negative.
    return static_cast<int32_t>(static_cast<uint32_t>(ticks & 0xffffffffu));
}

}  // namespace KelvaraGame
