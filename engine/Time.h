#pragma once
// Frame time and the wall clock. Both are driven from outside: the main loop
// advances frame time, and tests replace the wall clock to move days and hours.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float deltaTime() { return sDelta; }  // scaled seconds of this frame
    static float unscaledDeltaTime() { return sUnscaledDelta; }
    static double time() { return sTime; }  // scaled seconds since start
    static double unscaledTime() { return sUnscaledTime; }
    static float timeScale() { return sTimeScale; }
    static void setTimeScale(float s) { sTimeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return sFrameCount; }
    static int targetFrameRate() { return sTargetFrameRate; }
    static void setTargetFrameRate(int fps) { sTargetFrameRate = fps; }

    // Called once per frame by the main loop (or a test) with the real seconds elapsed.
    static void Advance(double unscaledSeconds);
    // Back to frame 0; tests call it between cases.
    static void Reset();

private:
    static inline float sDelta = 0, sUnscaledDelta = 0, sTimeScale = 1;
    static inline double sTime = 0, sUnscaledTime = 0;
    static inline int64_t sFrameCount = 0;
    static inline int sTargetFrameRate = 60;
};

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    int dayOfYear = 0;  // 0-365
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian, month 1-12), negative before it.
int64_t DaysFromCivil(int64_t year, int month, int day);

// The wall clock: UTC Unix seconds and the local calendar. Injectable for tests.
class WallClock {
public:
    static int64_t NowUnixSeconds();
    static int64_t NowUnixMillis();
    static LocalDateTime NowLocal();
    // The local calendar for any Unix time, in the clock's time zone.
    static LocalDateTime ToLocal(int64_t unixSeconds);
    // Unix seconds of a local calendar date and time.
    static int64_t FromLocal(const LocalDateTime& local);

    // Replaces the clock; pass nullptr to return to the system clock. The offset is
    // the local time zone's distance from UTC in seconds (the system zone when unset).
    static void SetForTest(std::function<int64_t()> unixMillis, int utcOffsetSeconds = 0);
    static void ClearTestClock() { SetForTest(nullptr); }
};

// A test clock that moves only when told to.
class ManualWallClock {
public:
    explicit ManualWallClock(int64_t unixSeconds, int utcOffsetSeconds = 0);
    ~ManualWallClock();
    void Set(int64_t unixSeconds) { mMillis = unixSeconds * 1000; }
    void Advance(int64_t seconds) { mMillis += seconds * 1000; }
    int64_t Now() const { return mMillis / 1000; }

private:
    int64_t mMillis;
};

}  // namespace engine
