/*
 * Advances frame time and converts between Unix time and a local calendar. WallClock reads
 * milliseconds from the system or from an installed function, adds a UTC offset to the seconds,
 * and splits the sum into date fields with integer arithmetic; FromLocal goes the other way
 * through DaysFromCivil. The installed function and its offset are shared by the whole process.
 */
#include "engine/Time.h"

#include <chrono>
#include <ctime>

namespace engine {

void Time::Advance(double unscaledSeconds) {
    // A negative step counts as zero, so time never runs backwards, but the frame is still
    // counted.
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    sUnscaledDelta = static_cast<float>(unscaledSeconds);
    sDelta = static_cast<float>(unscaledSeconds * sTimeScale);
    sUnscaledTime += unscaledSeconds;
    sTime += sDelta;
    ++sFrameCount;
}

void Time::Reset() {
    sDelta = sUnscaledDelta = 0;
    sTimeScale = 1;
    sTime = sUnscaledTime = 0;
    sFrameCount = 0;
}

// After Howard Hinnant's algorithm.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, which puts the leap day last. 1970-01-01 becomes year 1969, day
    // 306, and the result is 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

namespace {
struct ClockState {
    std::function<int64_t()> millis;
    int offset = 0;
};
ClockState& Clock() {
    static ClockState state;
    return state;
}

LocalDateTime FromShiftedSeconds(int64_t s) {
    // Rounds down, also before 1970: -1 gives day -1 and remainder 86399, which is 23:59:59.
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t rem = s - days * 86400;
    LocalDateTime t;
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    // Adding 11 (4 + 7) keeps the sum positive for negative days: day -1 gives 10 % 7 = 3, a
    // Wednesday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Undoes DaysFromCivil, again with March as month 0, so mp 10 and 11 are January and February
    // of the next year.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (t.month <= 2));
    t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
    return t;
}

int SystemOffset(int64_t unixSeconds) {
    std::time_t tt = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&tt, &local);
    return static_cast<int>(local.tm_gmtoff);
}
}  // namespace

int64_t WallClock::NowUnixMillis() {
    if (Clock().millis) return Clock().millis();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::NowUnixSeconds() {
    // Rounds down like the day split, so -1 ms belongs to second -1, not 0.
    const int64_t ms = NowUnixMillis();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

LocalDateTime WallClock::ToLocal(int64_t unixSeconds) {
    // An installed clock uses one fixed offset for every date; the system zone is asked for the
    // offset at that moment, so daylight saving is followed.
    const int offset = Clock().millis ? Clock().offset : SystemOffset(unixSeconds);
    return FromShiftedSeconds(unixSeconds + offset);
}

LocalDateTime WallClock::NowLocal() {
    return ToLocal(NowUnixSeconds());
}

int64_t WallClock::FromLocal(const LocalDateTime& l) {
    const int64_t shifted =
        DaysFromCivil(l.year, l.month, l.day) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
    const int offset = Clock().millis ? Clock().offset : SystemOffset(shifted);
    return shifted - offset;
}

void WallClock::SetForTest(std::function<int64_t()> unixMillis, int utcOffsetSeconds) {
    Clock().millis = std::move(unixMillis);
    Clock().offset = utcOffsetSeconds;
}

// The installed function holds this object's address, so the object must stay where it is until
// its destructor restores the system clock.
ManualWallClock::ManualWallClock(int64_t unixSeconds, int utcOffsetSeconds) : mMillis(unixSeconds * 1000) {
    WallClock::SetForTest([this] { return mMillis; }, utcOffsetSeconds);
}

ManualWallClock::~ManualWallClock() {
    WallClock::ClearTestClock();
}

}  // namespace engine
