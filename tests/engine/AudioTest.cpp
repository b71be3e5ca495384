// The audio package on the silent device: what was played, clip lengths from the
// files, the music switch and fades, and the sound mute.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Time.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // The played list, the mute and the music switch are static and changed by the tests, so each
    // test starts from known values on the silent device.
    void SetUp() override {
        Engine::Get().Init(EngineConfig{.headless = true});
        Audio::Init(true);
        Audio::ClearPlayed();
        Audio::SetSoundMuted(false);
        Audio::SetMusicEnabled(true);
    }
    void TearDown() override { Audio::Shutdown(); }
    // Steps at 20 frames a second. Adding 0.5 before the cast rounds to the nearest frame: 0.3 s
    // gives 6.5, cut to 6, even if the product falls slightly short of 6.
    void Seconds(double s) { Engine::Get().StepFrames(static_cast<int>(s * 20 + 0.5), 0.05); }
};

TEST_F(AudioTest, PlayedItemsAreRecordedAndLastTheirClipLength) {
    ASSERT_TRUE(Audio::isSilent());
    EXPECT_NEAR(Audio::ClipLength("TapBtn"), 0.08f, 0.002f);
    EXPECT_NEAR(Audio::ClipLength("Complete"), 0.78f, 0.01f);
    EXPECT_GT(Audio::Play("TapBtn"), 0);
    EXPECT_GT(Audio::Play("Complete"), 0);
    EXPECT_EQ(Audio::played(), (std::vector<std::string>{"TapBtn", "Complete"}));
    EXPECT_TRUE(Audio::IsPlaying("Complete"));
    // Long enough for the 0.08 s clip to end, too short for the 0.78 s one.
    Seconds(0.2);
    EXPECT_FALSE(Audio::IsPlaying("TapBtn"));
    EXPECT_TRUE(Audio::IsPlaying("Complete"));
    Audio::Stop("Complete");
    EXPECT_FALSE(Audio::IsPlaying("Complete"));
}

TEST_F(AudioTest, UnknownItemsAndMutedSoundsPlayNothing) {
    EXPECT_EQ(Audio::Play("NoSuchSound"), 0);
    EXPECT_EQ(Audio::ClipLength("NoSuchSound"), 0);
    Audio::Play("Complete");
    Audio::SetSoundMuted(true);
    EXPECT_FALSE(Audio::IsPlaying("Complete")) << "muting silences what plays";
    // A muted sound returns 0, as an unknown one does, and is not recorded either.
    EXPECT_EQ(Audio::Play("TapBtn"), 0);
    EXPECT_EQ(Audio::played(), std::vector<std::string>{"Complete"});
}

TEST_F(AudioTest, MusicFadesAndFollowsTheSwitch) {
    Audio::PlayMusic("BgMusic", 1.0f);
    EXPECT_EQ(Audio::currentMusic(), "BgMusic");
    EXPECT_TRUE(Audio::IsPlaying("BgMusic"));
    Seconds(0.5);
    // Half of the one second fade. The tolerance is slightly more than one frame's change of 0.05.
    EXPECT_NEAR(Audio::musicVolume(), 0.5f, 0.06f);
    // 1.1 s in all, past the fade's end, where the volume must stop at 1.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Audio::musicVolume(), 1);
    // Off stops it; back on plays the same music again.
    Audio::SetMusicEnabled(false);
    EXPECT_FALSE(Audio::IsPlaying("BgMusic"));
    Audio::PlayMusic("GameMusic");  // asked for while off: remembered, not played
    EXPECT_FALSE(Audio::IsPlaying("GameMusic"));
    Audio::SetMusicEnabled(true);
    EXPECT_TRUE(Audio::IsPlaying("GameMusic"));
    Audio::StopMusic(0.5f);
    Seconds(0.3);
    // 0.3 s into a 0.5 s fade the music still counts as playing; at 0.6 s it has stopped and its
    // name is cleared.
    EXPECT_TRUE(Audio::IsPlaying("GameMusic"));
    Seconds(0.3);
    EXPECT_FALSE(Audio::IsPlaying("GameMusic"));
    EXPECT_EQ(Audio::currentMusic(), "");
    // GameMusic was requested while the switch was off and started later, yet it is listed once.
    EXPECT_EQ(Audio::played(), (std::vector<std::string>{"BgMusic", "GameMusic"}));
}

TEST_F(AudioTest, MixerDeviceOpensOnTheDummyDriverOrFallsBackSilent) {
    // Under SDL_AUDIODRIVER=dummy the mixer opens; without any driver it stays silent.
    Audio::Init(false);
    // These checks hold with or without a mixer device, so the test does not ask which one it got.
    EXPECT_NEAR(Audio::ClipLength("TapBtn"), 0.08f, 0.01f);
    EXPECT_GT(Audio::Play("TapBtn"), 0);
    EXPECT_EQ(Audio::played().back(), "TapBtn");
}

}  // namespace
