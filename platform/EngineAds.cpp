/*
 * Runs a small fill cycle for each placement: none, filling, ready, and back to none when it is
 * shown. IsReady drives the cycle, because asking about an empty placement starts its load, and
 * Show goes through IsReady too. Outcomes arrive through callbacks handed to the ad network, which
 * update the shared state or report a ShowResult.
 */
#include "platform/EngineAds.h"

#include <map>
#include <memory>

#include "engine/Audio.h"
#include "platform/StandInState.h"

namespace platform::engineads {

namespace {

enum class Fill { none, filling, ready };

struct State {
    adkit::Network network{"engine_ads", "Engine maker's ads"};
    bool supported = true;
    bool initialized = false;
    std::map<std::string, Fill> placements;
    float volumeAtLastShow = -1;
    // A new state after a reset: answers of the old one's fills find theirs gone.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State& S() {
    return StandInState<State>();
}

void StartFill(const std::string& placement) {
    S().placements[placement] = Fill::filling;
    // Held weakly, so the answer can tell whether the state that asked for the fill still exists;
    // otherwise an old answer would write into the new state's placements.
    std::weak_ptr<int> generation = S().generation;
    S().network.AnswerLoad(placement, [placement, generation](bool filled, const std::string&) {
        if (!generation.lock()) return;
        S().placements[placement] = filled ? Fill::ready : Fill::none;
    });
}

}  // namespace

adkit::Network& Network() {
    return S().network;
}

bool Advertisement::isSupported() {
    return S().supported;
}

bool Advertisement::isInitialized() {
    return S().initialized;
}

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
    S().network.Record("initialize", "", {{"gameId", gameId}, {"testMode", testMode}});
    // On an unsupported platform the call is recorded but initialized stays false, so IsReady
    // returns false without starting a fill.
    if (S().supported) S().initialized = true;
}

bool Advertisement::IsReady(const std::string& placementId) {
    State& s = S();
    if (!s.initialized || placementId.empty()) return false;
    auto it = s.placements.find(placementId);
    // A failed fill also ends as none, so the next question tries again.
    if (it == s.placements.end() || it->second == Fill::none) {
        StartFill(placementId);
        return false;
    }
    return it->second == Fill::ready;
}

void Advertisement::Show(const std::string& placementId, ShowOptions options) {
    State& s = S();
    // Read before the readiness check, so a show that fails updates it as well.
    s.volumeAtLastShow = engine::Audio::masterVolume();
    s.network.Record("show", placementId, {{"volume", s.volumeAtLastShow}});
    auto result = std::make_shared<std::function<void(ShowResult)>>(std::move(options.resultCallback));
    auto report = [result](ShowResult r) {
        if (*result) (*result)(r);
    };
    // An unready placement reports Failed, though the check may have started a fill that serves a
    // later show.
    if (!IsReady(placementId)) {
        S().network.Answer([&] { report(ShowResult::Failed); });
        return;
    }
    s.placements[placementId] = Fill::none;  // the next one fills once asked for
    // Shared by two hooks: a reward before the close gives Finished, a close without one gives
    // Skipped.
    auto earned = std::make_shared<bool>(false);
    adkit::ShowHooks hooks;
    hooks.rewarded = [earned] { *earned = true; };
    hooks.closed = [earned, report] { report(*earned ? ShowResult::Finished : ShowResult::Skipped); };
    hooks.failed = [report](const std::string&) { report(ShowResult::Failed); };
    // The network does not tell its placements apart: every one is a video that can finish.
    s.network.Present(adkit::Kind::videoAd, placementId, std::move(hooks));
}

void Advertisement::SetSupportedForTest(bool supported) {
    S().supported = supported;
}

float Advertisement::VolumeAtLastShow() {
    return S().volumeAtLastShow;
}

}  // namespace platform::engineads
