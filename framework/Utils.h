#pragma once
// The framework's shared utilities: seeded shuffle, enum conversion, the framework
// debug log, time stamps and texts, and wait-then-call.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "framework/EventDefine.h"
#include "framework/Singleton.h"

// Enumerations that Utils::ToEnum converts declare their contiguous range here.
template <class T>
struct EnumRange;

namespace KelvaraGame {

class Utils {
public:
    using Callback = std::function<void()>;

    // Seeds the shared generator, shuffles, then reseeds from the clock so later draws
    // do not repeat. The deal of a catalogue level depends on the exact draw order.
    template <class T>
    static void ShuffleBySeed(int seed, std::vector<T>& list) {
        engine::Random::InitState(seed);
        int count = static_cast<int>(list.size());
        while (count > 1) {
            const int j = engine::Random::Range(0, count);
            count -= 1;
            std::swap(list[j], list[count]);
        }
        engine::Random::InitState(ClockTickSeed());
    }

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int count = static_cast<int>(list.size());
        while (count > 1) {
            const int j = GetRandomInt(count);
            count -= 1;
            std::swap(list[j], list[count]);
        }
    }

    // 0 to max - 1.
    static int GetRandomInt(int max) { return engine::Random::Range(0, max); }

    // The enumeration value equal to value when T defines it, else defaultValue.
    template <class T>
    static T ToEnum(int value, T defaultValue) {
        if (value >= static_cast<int>(EnumRange<T>::first) && value <= static_cast<int>(EnumRange<T>::last))
            return static_cast<T>(value);
        return defaultValue;
    }

    // "[KelvaraGame] [debug:DATA_INFO] info".
    static void DebugLog(EventDefine::DebugType type, const std::string& info);
    static const char* DebugTypeName(EventDefine::DebugType type);

    // "mm:ss" with at least two digits each: 6000 s is "100:00".
    static std::string FormatTime(int time);

    // Waits time seconds of game time, then calls cb; run it under a tag to cancel it.
    static engine::Task<> DoWaitFor(float time, Callback cb);
    // DoWaitFor without a tag.
    static void WaitFor(float time, Callback cb);

    // Whole seconds since 1970-01-01 00:00: UTC, or the local calendar time taken literally.
    static int64_t GetTimeStamp(bool isUtc);
    static int64_t GetUnixTime() { return GetTimeStamp(true); }

    static bool IsVeryClose(engine::Vec3 a, engine::Vec3 b);

private:
    static int32_t ClockTickSeed();
};

}  // namespace KelvaraGame

// Depth factors and the hunger maximum shared by the aquarium.
struct CommonDefine {
    static constexpr float MaxPlanePosZTop = 0.5f;
    static constexpr float MaxPlanePosZBottom = 0.5f;
    static constexpr int maxHungerValue = 10;
    static constexpr float MaxBottomPosZ = 0.0f;
};

// The aquarium's render layers and their masks; the first scene names them "UI", "Fish",
// "Architecture" and "Food".
struct Define {
    static constexpr int UILayer = 5;
    static constexpr int FishLayer = 8;
    static constexpr int ArchitectureLayer = 9;
    static constexpr int FoodLayer = 10;
    static constexpr int UILayerMask = 1 << (UILayer & 31);
    static constexpr int FishLayerMask = 1 << (FishLayer & 31);
    static constexpr int ArchitectureLayerMask = 1 << (ArchitectureLayer & 31);
    static constexpr int FoodLayerMask = 1 << (FoodLayer & 31);
    static constexpr int FishAndArchitecutLayerMask = FishLayerMask | ArchitectureLayerMask;
};

// A scene component with one number for the scene to set.
class RewriteName : public engine::Component {
public:
    int num = -1;
};

// The card game's data manager; it holds nothing.
class SolitaireDataManager : public Singleton<SolitaireDataManager> {};

namespace AssemblyCSharp {
class PageTurning {};
}  // namespace AssemblyCSharp
