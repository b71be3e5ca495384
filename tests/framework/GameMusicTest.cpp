/*
 * Checks how GameMusic fades an AudioSource in and out over several frames and mutes it at the
 * end. The fixture puts both components on one object, links them by hand and supplies the music
 * setting through a seam that reads musicOn, so a test can switch music off midway.
 */
#include "engine/Audio.h"
#include "framework/GameMusic.h"
#include "tests/framework/FrameworkTest.h"

using KelvaraGame::GameMusic;

class GameMusicTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("GameMusic");
        source = go->AddComponent<engine::AudioSource>();
        player = go->AddComponent<GameMusic>();
        player->music = source;
        KelvaraGame::MusicSettingSeam::Install({.isMusicOn = [this] { return musicOn; }});
    }
    void TearDown() override {
        KelvaraGame::MusicSettingSeam::Uninstall();
        FrameworkTest::TearDown();
    }
    engine::AudioSource* source = nullptr;
    GameMusic* player = nullptr;
    bool musicOn = true;
};

// Only changes of volume are recorded, so eleven values mean the start and ten steps. Zero is
// compared exactly, because repeated float subtraction could otherwise leave a small remainder.
TEST_F(GameMusicTest, stopping_at_full_volume_steps_down_to_exactly_zero_in_ten_steps_then_mutes) {
    source->volume = 1;
    std::vector<float> seen{source->volume};
    player->StopMusic();
    seen.push_back(source->volume);  // the first step comes at once
    // 70 frames are about 1.17 s, a ceiling that ends the loop if the mute never comes.
    for (int i = 0; i < 70 && !source->mute; ++i) {
        Frames(1);
        if (source->volume != seen.back()) seen.push_back(source->volume);
    }
    EXPECT_EQ(seen.size(), 11u);  // 1, then ten steps
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->mute);
    EXPECT_GE(engine::Time::time(), 0.95);
}

TEST_F(GameMusicTest, stopping_at_zero_mutes_a_frame_later) {
    source->volume = 0;
    player->StopMusic();
    // The mute is not set inside the call even when there is nothing to fade; it takes a frame to
    // arrive.
    EXPECT_FALSE(source->mute);
    Frames(2);
    EXPECT_TRUE(source->mute);
}

// If the old fade-in survived, it would raise the volume again after StopMusic and the final zero
// would fail.
TEST_F(GameMusicTest, a_new_call_cancels_the_fade_still_running) {
    source->volume = 0;
    player->acGame = "GameBgm";
    player->PlayMusic(true);
    Frames(20);
    EXPECT_GT(source->volume, 0.0f);
    player->StopMusic();  // the fade-in must not keep pushing the volume up
    Frames(90);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->mute);
    musicOn = false;
    source->volume = 1;
    source->mute = false;
    // The source is set back to full volume and unmuted first, so the mute seen afterwards can
    // only come from this call. The clip stays assigned throughout.
    player->PlayMusic(false);  // music switched off: fades out instead
    Frames(90);
    EXPECT_TRUE(source->mute);
    EXPECT_EQ(source->clip, "GameBgm");
}
