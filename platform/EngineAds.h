#pragma once
// The engine maker's ad network, stood in locally (AdNetworkKit.h): initialised with a game id
// and a test flag, it fills its placements by itself (each as the network's load script for
// that placement says, also after a while), answers whether a placement is ready, and shows
// one with a result of failed, skipped or finished, or, scripted, none at all. Its calls are
// recorded under the service "engine_ads", each show with the engine's master volume at its
// start; its results come on a worker thread when the network's answerOnWorker is on.
#include <functional>
#include <string>

#include "platform/AdNetworkKit.h"

namespace platform::engineads {

adkit::Network& Network();

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult result)> resultCallback;
};

class Advertisement {
public:
    static bool isSupported();
    static bool isInitialized();
    static void Initialize(const std::string& gameId, bool testMode);
    // Asking about a placement starts its fill when none is under way.
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId, ShowOptions options);

    // A platform the network does not run on (tests).
    static void SetSupportedForTest(bool supported);
    // The master volume when the last show started; -1 before any.
    static float VolumeAtLastShow();
};

}  // namespace platform::engineads
