#pragma once
// Step routines run under a tag, so a whole family can be stopped at once ("every
// idle-hint timer"), and delayed calls. The routines are ordinary Tasks; this only
// keeps the tags. A routine owned by an object ends when the object is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class TimedTasks {
public:
    using Id = uint64_t;

    // Takes over a started routine (it has already run to its first wait) under a tag;
    // an empty tag is untagged. Its errors are logged like any unawaited task's.
    static Id Run(Task<> routine, std::string tag = {}, const Object* owner = nullptr);
    // Waits seconds of scaled time (unscaled on request), then calls fn.
    static Id Delay(double seconds, std::function<void()> fn, std::string tag = {},
                    const Object* owner = nullptr, bool unscaled = false);
    // Stops every running routine with this tag; answers how many.
    static int Stop(std::string_view tag);
    static bool Stop(Id id);
    static bool IsRunning(Id id);
    static int Count(std::string_view tag);
    static size_t RunningCount();

    // TimedTasks phase: forgets the routines that have ended.
    static void Step();
    // Stops everything (shutdown and tests).
    static void Reset();
};

}  // namespace engine
