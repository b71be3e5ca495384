#pragma once
// The older background-music player: one audio source and two clips, faded in and out in
// steps of 0.1 every 0.1 s. Each fade is tagged, so a new call cancels the one running.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Seam.h"
#include "engine/Task.h"

namespace engine {
class AudioSource;
}

namespace KelvaraGame {

// The player's music switch, which lives with the card game's settings; app/ installs it.
struct MusicSetting {
    static constexpr const char* seamName = "MusicSetting";
    std::function<bool()> isMusicOn;
};
using MusicSettingSeam = engine::Seam<MusicSetting>;

class GameMusic : public engine::Component {
public:
    static constexpr const char* kFadeTag = "gameMusic";
    static constexpr const char* BUTTON = "btn_normal.wav";
    static constexpr const char* DIALOG_SHOW = "window_in.mp3";
    static constexpr const char* GAME_WIN = "win_music.mp3";

    // The live player, or null when the scene has none.
    static GameMusic* instance;
    void PlayMusic(bool isGame);
    void StopMusic();
    // Steps the volume to target (0 or 1), then sets the mute.
    engine::Task<> ChangeVolume(float target, bool isMute);

    std::string acNormal, acGame;  // item names of the home and game music
    engine::Handle<engine::AudioSource> music;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace KelvaraGame
