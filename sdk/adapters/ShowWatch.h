#pragma once
// A full-screen ad is over when its network says so. Should that word never come (an ad that
// never closes, a result that is lost on the way), the facade would believe the ad open for
// the rest of the run and show no other. Back in the app after the ad's screen, the watch gives
// the network a moment to answer, then ends the show through the adapter's own close, which
// pays nothing.
#include <functional>

#include "engine/Event.h"
#include "engine/TimedTasks.h"

namespace KelvaraSDK {

class ShowWatch {
public:
    // Real seconds the network has to answer once the app is back.
    static constexpr double kAnswerSeconds = 1.0;

    ShowWatch();
    ~ShowWatch();
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

    // A show starts; giveUp ends it as closed when no answer came in time.
    void Begin(std::function<void()> giveUp);
    // The network ended the show.
    void End();
    bool Watching() const { return static_cast<bool>(mGiveUp); }

private:
    void OnPause(bool paused);
    void GiveUp();

    std::function<void()> mGiveUp;
    bool mLeftForAd = false;  // the app went to the background during this show
    engine::TimedTasks::Id mTimer = 0;
    engine::ListenerToken mPauseToken;
};

}  // namespace KelvaraSDK
