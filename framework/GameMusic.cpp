/*
 * Fades one audio source between silence and either of two clips: PlayMusic and StopMusic each
 * stop the tagged fade and then start ChangeVolume under the same tag, so opposite fades do not
 * overlap.
 */
#include "framework/GameMusic.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/TimedTasks.h"

namespace KelvaraGame {

GameMusic* GameMusic::instance = nullptr;

namespace {
bool MusicOn() {
    return MusicSettingSeam::Call<&MusicSetting::isMusicOn>();
}
}  // namespace

void GameMusic::Awake() {
    instance = this;
}

void GameMusic::OnDestroy() {
    // A newer player may already hold the pointer, so only the current one clears it.
    if (instance == this) instance = nullptr;
}

void GameMusic::Start() {
    if (MusicOn())
        if (engine::AudioSource* source = music.get()) source->Play();
}

void GameMusic::PlayMusic(bool isGame) {
    if (!MusicOn()) {
        StopMusic();
        return;
    }
    engine::AudioSource* source = music.get();
    if (!source) return;
    // A fade-out left running would mute the source again at its end.
    engine::TimedTasks::Stop(kFadeTag);
    source->mute = false;
    source->clip = isGame ? acGame : acNormal;
    source->Play();
    engine::TimedTasks::Run(ChangeVolume(1, false), kFadeTag, this);
}

void GameMusic::StopMusic() {
    engine::TimedTasks::Stop(kFadeTag);  // a fade-in still running would undo this one
    engine::TimedTasks::Run(ChangeVolume(0, true), kFadeTag, this);
}

// From 0.35 to 1 is 6.5 steps, rounded up to 7; the 1e-4 keeps float error from adding one.
// Already at the target, only the mute changes.
engine::Task<> GameMusic::ChangeVolume(float target, bool isMute) {
    engine::AudioSource* source = music.get();
    if (!source) co_return;
    const float start = source->volume;
    // Whole steps of 0.1 from where the volume is; the last lands exactly on the target.
    const int steps = static_cast<int>(std::ceil(std::fabs(target - start) / 0.1f - 1e-4f));
    const float dir = target > start ? 1.0f : -1.0f;
    for (int k = 1; k <= steps; ++k) {
        // The source may have gone during the wait.
        source = music.get();
        if (!source) co_return;
        source->volume = k == steps ? target : start + dir * 0.1f * static_cast<float>(k);
        source->Refresh();
        co_await engine::WaitSeconds(0.1);
    }
    co_await engine::NextFrame();
    if ((source = music.get())) {
        source->mute = isMute;
        source->Refresh();
    }
}

}  // namespace KelvaraGame
