// The SDL2_mixer audio device: every clip is a chunk played on a mixer channel; the
// handle carries the channel and a play count so a reused channel is not stopped twice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace engine {

namespace {

class MixerDevice : public AudioDevice {
public:
    // Must stay below 256, because a handle keeps the channel plus one in its low eight bits.
    static constexpr int kChannels = 32;

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("audio: no audio: ") + SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Info(std::string("audio: no audio device: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The device may open with another format than asked, so the real one is read back. At
        // 44100 Hz, two channels and 16 bits this gives 176400 bytes a second, and Length reports
        // an 88200-byte chunk as 0.5 s.
        Mix_QuerySpec(&freq, &format, &channels);
        mBytesPerSecond = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        mOpen = true;
        return true;
    }
    ~MixerDevice() override { Close(); }

    bool silent() const override { return false; }

    float Length(const std::string& file) override {
        Mix_Chunk* c = Chunk(file);
        return c && mBytesPerSecond > 0 ? static_cast<float>(c->alen) / mBytesPerSecond : 0;
    }

    int Play(const std::string& file, float volume, bool loop) override {
        Mix_Chunk* c = Chunk(file);
        if (!c) return 0;
        // Channel -1 takes a free one; with all in use the call fails and Play answers 0, which
        // Channel never accepts as a handle.
        const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) return 0;
        // A channel keeps the volume of its last clip, so it is set on each play.
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
        // The second clip on channel 3 gets (2 << 8) | 4 = 516; Channel turns that back into
        // channel 3 and serial 2.
        const int serial = ++mSerial[channel];
        return (serial << 8) | (channel + 1);
    }

    void Stop(int handle) override {
        if (int ch = Channel(handle); ch >= 0) Mix_HaltChannel(ch);
    }
    void SetVolume(int handle, float volume) override {
        if (int ch = Channel(handle); ch >= 0) Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
    bool IsPlaying(int handle) override {
        const int ch = Channel(handle);
        return ch >= 0 && Mix_Playing(ch);
    }

    void Close() override {
        if (!mOpen) return;
        // Stopped first, since the channels play from the chunks freed next.
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : mChunks)
            if (chunk) Mix_FreeChunk(chunk);
        mChunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOpen = false;
    }

private:
    Mix_Chunk* Chunk(const std::string& file) {
        auto it = mChunks.find(file);
        if (it != mChunks.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) Log::Warning("audio: cannot read " + file + ": " + Mix_GetError());
        // A failed load is stored as null too, so a missing file is logged once and not tried
        // again.
        mChunks[file] = c;
        return c;
    }
    // The channel of a handle still playing what the handle started; -1 otherwise.
    int Channel(int handle) const {
        const int ch = (handle & 0xFF) - 1;
        if (ch < 0 || ch >= kChannels) return -1;
        // A later Play on this channel raises the serial and makes older handles stale. A clip
        // that has ended still matches, so IsPlaying asks the mixer as well.
        auto it = mSerial.find(ch);
        return it != mSerial.end() && it->second == (handle >> 8) ? ch : -1;
    }

    bool mOpen = false;
    int mBytesPerSecond = 0;
    std::map<std::string, Mix_Chunk*> mChunks;
    std::map<int, int> mSerial;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeMixerAudioDevice() {
    auto d = std::make_unique<MixerDevice>();
    if (!d->Open()) return nullptr;
    return d;
}

}  // namespace engine
