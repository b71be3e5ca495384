#pragma once
// The stand-in services answer the way the real ones do: on the main thread, in a later frame,
// never inside the call that asked. Later() queues an answer for the start of the next frame.
#include <functional>

namespace platform {

// Runs fn at the start of the next frame (and asks for that frame, so a resting loop wakes).
void Later(std::function<void()> fn);
// Answers still queued (tests).
int PendingAnswers();

// Forgets every stand-in's state and recorded calls (tests start each case from scratch).
void ResetStandInsForTest();
// Each stand-in registers its reset here.
void RegisterStandInReset(void (*reset)());

}  // namespace platform
