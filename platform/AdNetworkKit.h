#pragma once
// What the three stand-in ad networks (GoogleAds.h, SocialAds.h, EngineAds.h) share: a script
// of outcomes per unit id, the record of every call (CallLog, one service per network), the
// choice of answering on a worker thread as the real networks do, and the drawing. A banner is
// a strip at the top or the bottom of the phone column; an interstitial or a rewarded video is
// a full-window overlay that says it is a stand-in, counts down and has a close button, and
// around which the app is paused and resumed as on a phone. Headless, the same countdown ends
// it. Each network turns the kit's plain steps (opened, rewarded, closed) into its own events.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/CallLog.h"

namespace engine {
class GameObject;
}

namespace platform::adkit {

// How a load ends: filled, no fill (an error the network names so), a failure, or no answer.
enum class Fill { fills, noFill, fails, silent };
struct LoadStep {
    Fill fill = Fill::fills;
    double seconds = 0;  // of real time before the answer; 0 answers in the next frame
};

// How a shown ad ends once its countdown has run.
enum class Ending {
    rewardThenClose,      // the reward, then the close (an interstitial only closes)
    closeThenLateReward,  // the close, then the reward a frame later
    closeWithoutReward,   // the close only
    neverCloses,          // stays on screen until the player closes it, and says nothing
    noResult,             // goes away, and the network never says how it ended
    failsToShow,          // never opens
};
struct ShowStep {
    Ending ending = Ending::rewardThenClose;
    bool opened = true;  // the network reports the opening
};

// A rewarded video and the engine maker's video ads earn when watched; an interstitial does not.
enum class Kind { interstitial, video, videoAd };

// What a network's ad object hears of its show; each is called on the thread the network
// answers on.
struct ShowHooks {
    std::function<void()> opened;
    std::function<void()> rewarded;
    std::function<void()> closed;
    std::function<void(const std::string& error)> failed;
};

class Network {
public:
    // service: the CallLog service of its calls; title: the name the player reads.
    Network(std::string service, std::string title);

    const std::string& service() const { return mService; }
    const std::string& title() const { return mTitle; }

    // The next loads and shows of a unit id go as listed, then as by default (filled at once,
    // watched to the end).
    void ScriptLoads(const std::string& unit, std::deque<LoadStep> steps) { mLoads[unit] = std::move(steps); }
    void ScriptShows(const std::string& unit, std::deque<ShowStep> steps) { mShows[unit] = std::move(steps); }
    LoadStep NextLoad(const std::string& unit);
    // How loads without a script of their own end.
    LoadStep defaultLoad;
    ShowStep NextShow(const std::string& unit);

    // Records one call; Count answers how many of that name were made (of that unit, when
    // given).
    void Record(const std::string& name, const std::string& unit, CallArgs args = CallArgs::object()) const;
    int Count(const std::string& name, const std::string& unit = {}) const;

    // On: every answer comes on a worker thread, as the real networks call back.
    bool answerOnWorker = false;
    // Runs an answer on the main thread or, with answerOnWorker, on a worker thread.
    void Answer(std::function<void()> fn) const;
    // Answers a load as scripted (after its delay, never inside the call): filled, or the
    // error text.
    void AnswerLoad(const std::string& unit, std::function<void(bool filled, const std::string& error)> done);
    // Shows the full-window overlay as scripted and reports its steps through the hooks.
    void Present(Kind kind, const std::string& unit, ShowHooks hooks);

private:
    std::string mService;
    std::string mTitle;
    std::map<std::string, std::deque<LoadStep>> mLoads;
    std::map<std::string, std::deque<ShowStep>> mShows;
};

// The banner strip of one banner object; null id hides nothing.
int ShowBanner(const Network& network, const std::string& unit, bool top, float heightUnits);
void HideBanner(int id);

// Seconds a full-screen ad counts down before it ends as scripted; the close button ends it
// at once without the reward.
void SetShowSeconds(double seconds);
double ShowSeconds();
// On: shows wait for EndShow (or the close button) instead of their countdown.
void HoldShows(bool on);

// The banner strip on screen: at the top or the foot of the phone column, and its height in
// canvas units; none while no strip shows.
struct BannerPlace {
    bool top = false;
    float height = 0;
};
std::optional<BannerPlace> ShownBanner();

// The tests' view of the screen.
bool BannerShown();
bool BannerAtTop();
// Whether a full-screen ad is on screen, and whose (its network's title).
bool Showing();
std::string ShowingTitle();
// Ends the ad on screen now: watched to its end (as scripted) or closed by the player.
void EndShow(bool watched);
// Presses the overlay's close button.
bool PressClose();
// The stand-ins' own canvas ("AdStandInBanner" strips, the "AdStandInOverlay"); null before
// the first ad.
engine::GameObject* ScreenRoot();

// The screen back to new (tests; each network's state goes with ResetStandInsForTest).
void ResetAll();

}  // namespace platform::adkit
