/*
 * Arms a time limit for one show at a time: a pause marks that the app left, the return starts the
 * timer, and End or GiveUp disarms it.
 */
#include "sdk/adapters/ShowWatch.h"

#include "engine/Application.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

ShowWatch::ShowWatch() {
    mPauseToken = engine::Application::pauseNotice().Add([this](bool paused) { OnPause(paused); });
}

ShowWatch::~ShowWatch() {
    if (mTimer) engine::TimedTasks::Stop(mTimer);
}

void ShowWatch::Begin(std::function<void()> giveUp) {
    End();
    mGiveUp = std::move(giveUp);
}

void ShowWatch::End() {
    mGiveUp = nullptr;
    mLeftForAd = false;
    if (mTimer) engine::TimedTasks::Stop(std::exchange(mTimer, 0));
}

void ShowWatch::OnPause(bool paused) {
    if (!Watching()) return;
    if (paused) {
        mLeftForAd = true;
        // Leaving again cancels the countdown; the next return starts a full one.
        if (mTimer) engine::TimedTasks::Stop(std::exchange(mTimer, 0));
        return;
    }
    if (!mLeftForAd || mTimer) return;
    mTimer = engine::TimedTasks::Delay(
        kAnswerSeconds, [this] { GiveUp(); }, {}, nullptr, true);
}

void ShowWatch::GiveUp() {
    mTimer = 0;
    // Taken out before the call, since giveUp may call End, which would otherwise clear the
    // function while it runs.
    auto giveUp = std::exchange(mGiveUp, nullptr);
    mLeftForAd = false;
    if (!giveUp) return;
    KelvaraUtils::Log("AdSdk the ad's network never said how it ended: closed without a reward");
    giveUp();
}

}  // namespace KelvaraSDK
