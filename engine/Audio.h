#pragma once
// Sounds and music by item name. The audio manifest (assets/audio/manifest.json) maps
// each item to its files (sub-items), volume and loop:
//   {"items": {"TapBtn": {"files": ["audio/tap"], "volume": 0.8},
//              "BgMusic": {"files": ["audio/music_loop"], "loop": true, "music": true}}}
// Played through the mixer device of engine/sdl/; without an audio device (CI, headless) a silent one
// keeps time, reports clip lengths and records what was played, so tests can check it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AudioItem {
    std::string name;
    std::vector<std::string> files;  // resource paths; the first is the item's main clip
    float volume = 1;
    bool loop = false;
    bool music = false;
    float length = 0;  // seconds, for files the silent backend cannot measure
};

// What actually makes sound. Handles are positive; 0 means nothing plays.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool silent() const = 0;
    // Seconds of a file; 0 when unknown.
    virtual float Length(const std::string& file) = 0;
    virtual int Play(const std::string& file, float volume, bool loop) = 0;
    virtual void Stop(int handle) = 0;
    virtual void SetVolume(int handle, float volume) = 0;
    virtual bool IsPlaying(int handle) = 0;
    virtual void Close() {}
};

class Audio {
public:
    static constexpr const char* kManifestPath = "audio/manifest";

    // Opens the mixer (silent when asked, or when no device opens) and reads the manifest.
    static void Init(bool silent);
    static void Shutdown();
    static bool isSilent();
    // Reads a manifest (replacing the items); false with a log line when it is unreadable.
    static bool LoadManifest(std::string_view path = kManifestPath);
    static const AudioItem* FindItem(std::string_view name);

    // Plays a sound item once (or looping when the item loops). Answers a handle, or 0
    // when muted or unknown (an unknown name is logged once).
    static int Play(std::string_view item);
    static void Stop(std::string_view item);
    static void StopHandle(int handle);
    static void StopAll();
    static bool IsPlaying(std::string_view item);
    // Seconds of the item's first sub-item; 0 for an unknown item.
    static float ClipLength(std::string_view item);

    // Music: one item at a time, faded in and out over the given seconds.
    static void PlayMusic(std::string_view item, float fadeIn = 0);
    static void StopMusic(float fadeOut = 0);
    static const std::string& currentMusic();
    static float musicVolume();  // the fade's share now, 0..1

    // The player's switches: music off stops the music (and plays it again when back on);
    // sounds muted stops sounds and plays none.
    static void SetMusicEnabled(bool on);
    static bool musicEnabled();
    static void SetSoundMuted(bool muted);
    static bool soundMuted();
    static void SetMasterVolume(float volume);
    static float masterVolume();

    // Every item played since the start or the last clear, in order (music included).
    static const std::vector<std::string>& played();
    static void ClearPlayed();

    // Advances fades (the engine calls it each frame).
    static void Tick(float unscaledSeconds);
    // Uses this device (tests may pass their own); Init does it for the usual ones.
    static void UseDevice(std::unique_ptr<AudioDevice> device);
};

// A sound source on an object: one item on its own channel, with volume and mute.
class AudioSource : public Component {
public:
    const char* TypeName() const override { return "AudioSource"; }
    std::string clip;  // an item name
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Pushes volume and mute to what is playing (call after changing them).
    void Refresh();

protected:
    void Start() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { Stop(); }
    void Update() override { Refresh(); }

private:
    int mHandle = 0;
    float mItemVolume = 1;
    float mApplied = -1;
};

// The silent device: keeps time with the engine's clock and measures WAV files.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
// The SDL2_mixer device; null when no device opens.
std::unique_ptr<AudioDevice> MakeMixerAudioDevice();

}  // namespace engine
