/*
 * Plays sounds and one piece of music by item name, through a device that can be swapped. A name
 * is looked up in the items read from a JSON manifest, its first file is resolved on disk, and the
 * device returns a handle, where 0 means nothing started. One shared State holds the device, the
 * items, the running handles and the music fade, which Tick moves after each frame's update. Audio
 * calls that need a device make a silent one if none was set up. AudioSource uses the same device
 * and items but keeps its own handle.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Engine.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

namespace engine {

namespace {

struct Playing {
    int handle;
    std::string item;
    bool music;
};

// The music name and its handle are separate on purpose: a name with handle 0 is music that was
// asked for but is not sounding, for example while music is off.
struct State {
    std::unique_ptr<AudioDevice> device;
    std::map<std::string, AudioItem, std::less<>> items;
    std::set<std::string, std::less<>> warned;
    std::vector<Playing> playing;
    std::vector<std::string> played;
    bool musicOn = true, muted = false;
    float master = 1;
    std::string music;  // the item asked for (kept while music is off)
    int musicHandle = 0;
    float musicFade = 0, fadeTarget = 0, fadeSpeed = 0;  // share per second
    bool hooked = false;
    bool manifestLoaded = false;
};

State& S() {
    static State s;
    return s;
}

// The manifest is loaded here only if no load was tried before. LoadManifest sets its flag even
// when it fails, so a missing manifest is not read again on every call.
void EnsureDevice() {
    State& s = S();
    if (s.device) return;
    s.device = MakeSilentAudioDevice();
    if (!s.manifestLoaded) Audio::LoadManifest();
}

// The flag keeps Tick from being added twice, which would run fades at double speed. It is cleared
// at shutdown so that a later run can hook in again. Tick gets unscaled time, so fades go on while
// the game's time scale is 0.
void Hook() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Engine::Get().AddHook(FramePhase::AfterUpdate, [] { Audio::Tick(Time::unscaledDeltaTime()); });
    Engine::Get().AddShutdownHook([] { S().hooked = false; });
}

std::string ResolveFile(const std::string& path) {
    const std::string base = Paths::ResolveAsset(path);
    if (base.empty()) return {};
    std::error_code ec;
    for (const char* ext : {"", ".wav", ".ogg", ".mp3"})
        if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
    return {};
}

// Warns once per name, however often it is asked for. The pointer leads into the item map and is
// good only until the next successful LoadManifest replaces that map.
const AudioItem* Known(std::string_view name) {
    EnsureDevice();
    State& s = S();
    auto it = s.items.find(name);
    if (it != s.items.end()) return &it->second;
    if (s.warned.insert(std::string(name)).second) Log::Warning("audio: no item " + std::string(name));
    return nullptr;
}

// The volume is a product: an item at 0.8, halfway through a fade, with master at 0.5 plays at
// 0.2. An item that is no longer in the manifest counts as 1.
void ApplyMusicVolume() {
    State& s = S();
    if (!s.musicHandle) return;
    const AudioItem* item = Audio::FindItem(s.music);
    s.device->SetVolume(s.musicHandle, (item ? item->volume : 1) * s.musicFade * s.master);
}

// Music is always started looping, whatever the item's own loop field says. On failure the handle
// stays 0 and the name is kept. The caller must have stopped the previous music, as its handle is
// overwritten here.
void StartMusicNow() {
    State& s = S();
    const AudioItem* item = Audio::FindItem(s.music);
    if (!item || item->files.empty()) return;
    const std::string file = ResolveFile(item->files.front());
    if (file.empty()) {
        Log::Warning("audio: no file for music " + s.music);
        return;
    }
    s.musicHandle = s.device->Play(file, item->volume * s.musicFade * s.master, true);
    if (s.musicHandle) s.played.push_back(s.music);
}

// Keeps the music name, which is what lets SetMusicEnabled start the same item again.
void StopMusicNow() {
    State& s = S();
    if (s.musicHandle) s.device->Stop(s.musicHandle);
    s.musicHandle = 0;
}

}  // namespace

void Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
    State& s = S();
    // Handles belong to the device that gave them out, so everything is stopped on the old device
    // before it is closed and replaced.
    StopAll();
    StopMusicNow();
    if (s.device) s.device->Close();
    s.device = std::move(device);
    Hook();
}

void Audio::Init(bool silent) {
    std::unique_ptr<AudioDevice> device;
    // A null mixer device falls back to the silent one, so the game runs on without sound.
    if (!silent) device = MakeMixerAudioDevice();
    if (!device) device = MakeSilentAudioDevice();
    UseDevice(std::move(device));
    LoadManifest();
}

void Audio::Shutdown() {
    State& s = S();
    StopAll();
    StopMusicNow();
    if (s.device) s.device->Close();
    s.device.reset();
}

bool Audio::isSilent() {
    EnsureDevice();
    return S().device->silent();
}

bool Audio::LoadManifest(std::string_view path) {
    State& s = S();
    s.manifestLoaded = true;
    const std::string file = Paths::ResolveAsset(std::string(path) + ".json");
    std::ifstream in(file);
    if (file.empty() || !in) {
        Log::Error("audio: no manifest at " + std::string(path));
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("items") || !json["items"].is_object()) {
        Log::Error("audio: the manifest " + file + " is not {\"items\": {...}}");
        return false;
    }
    // Items are gathered in a local map and moved into the state only after every entry has
    // parsed, so one bad entry cannot leave a half-loaded set.
    std::map<std::string, AudioItem, std::less<>> items;
    try {
        for (const auto& [name, j] : json["items"].items()) {
            const std::string where = "items/" + name;
            if (!j.is_object()) JsonFields::Fail(where, "an object");
            AudioItem item;
            item.name = name;
            const auto& files = JsonFields::List(j, "files", where);
            for (size_t i = 0; i < files.size(); ++i)
                item.files.push_back(
                    JsonFields::As<std::string>(files[i], where + "/files/" + std::to_string(i)));
            item.volume = std::clamp(JsonFields::Get(j, "volume", 1.0f, where), 0.0f, 1.0f);
            item.loop = JsonFields::Get(j, "loop", false, where);
            item.music = JsonFields::Get(j, "music", false, where);
            item.length = JsonFields::Get(j, "length", 0.0f, where);
            items.emplace(name, std::move(item));
        }
    } catch (const JsonFieldError& e) {
        // The sounds stay as they were; a wrong manifest is the designer's to fix.
        Log::Error("audio: " + file + ": " + e.what());
        return false;
    }
    s.items = std::move(items);
    return true;
}

// Unlike Known, this gives no warning for a missing name.
const AudioItem* Audio::FindItem(std::string_view name) {
    EnsureDevice();
    auto it = S().items.find(name);
    return it == S().items.end() ? nullptr : &it->second;
}

// The name is looked up before the mute check, so an unknown item is reported even while sound is
// muted. Every path that starts nothing returns 0.
int Audio::Play(std::string_view name) {
    const AudioItem* item = Known(name);
    State& s = S();
    if (!item || s.muted || item->files.empty()) return 0;
    // A sub-item picked in turn would be the designer's call; the first one plays.
    const std::string file = ResolveFile(item->files.front());
    if (file.empty()) {
        Log::Warning("audio: no file for " + item->name);
        return 0;
    }
    Hook();
    const int h = s.device->Play(file, item->volume * s.master, item->loop);
    if (!h) return 0;
    // Finished sounds are dropped only here, when a new one starts; this keeps the list from
    // growing without end.
    std::erase_if(s.playing, [&](const Playing& p) { return !s.device->IsPlaying(p.handle); });
    s.playing.push_back({h, item->name, false});
    s.played.push_back(item->name);
    return h;
}

// Stops every running instance of the item, and the music too, without a fade, if it has this
// name.
void Audio::Stop(std::string_view name) {
    State& s = S();
    if (!s.device) return;
    for (const Playing& p : s.playing)
        if (p.item == name) s.device->Stop(p.handle);
    std::erase_if(s.playing, [&](const Playing& p) { return p.item == name; });
    if (s.music == name) StopMusic(0);
}

void Audio::StopHandle(int handle) {
    State& s = S();
    if (!s.device || handle <= 0) return;
    s.device->Stop(handle);
    std::erase_if(s.playing, [&](const Playing& p) { return p.handle == handle; });
}

// Reaches only sounds started by Audio::Play. Music and AudioSource keep their handles elsewhere
// and play on.
void Audio::StopAll() {
    State& s = S();
    if (!s.device) return;
    for (const Playing& p : s.playing) s.device->Stop(p.handle);
    s.playing.clear();
}

bool Audio::IsPlaying(std::string_view name) {
    State& s = S();
    if (!s.device) return false;
    if (s.music == name && s.musicHandle && s.device->IsPlaying(s.musicHandle)) return true;
    // A finished sound may still be listed, so the device has to be asked as well.
    return std::any_of(s.playing.begin(), s.playing.end(),
                       [&](const Playing& p) { return p.item == name && s.device->IsPlaying(p.handle); });
}

// The length measured by the device wins; the manifest's length is used when the device gives 0 or
// the file is not found.
float Audio::ClipLength(std::string_view name) {
    const AudioItem* item = Known(name);
    if (!item || item->files.empty()) return 0;
    const std::string file = ResolveFile(item->files.front());
    const float measured = file.empty() ? 0 : S().device->Length(file);
    return measured > 0 ? measured : item->length;
}

void Audio::PlayMusic(std::string_view name, float fadeIn) {
    EnsureDevice();
    Hook();
    Engine::Get().RequestFrame();  // a fade in moves from the next frame
    State& s = S();
    if (!Known(name)) return;
    // Music that is already playing is not restarted; it fades on from its present share. Called
    // at 0.4 during a fade out with a fadeIn of 2, the speed is 0.5 a second and full volume is
    // reached after 1.2 seconds.
    if (s.music == name && s.musicHandle && s.device->IsPlaying(s.musicHandle)) {
        s.fadeTarget = 1;
        s.fadeSpeed = fadeIn > 0 ? 1 / fadeIn : 1e9f;
        if (fadeIn <= 0) s.musicFade = 1;
        ApplyMusicVolume();
        return;
    }
    StopMusicNow();
    s.music = std::string(name);
    s.musicFade = fadeIn > 0 ? 0 : 1;
    s.fadeTarget = 1;
    s.fadeSpeed = fadeIn > 0 ? 1 / fadeIn : 1e9f;
    // With music off only the name and fade are stored, and SetMusicEnabled starts the item later.
    if (s.musicOn) StartMusicNow();
}

void Audio::StopMusic(float fadeOut) {
    State& s = S();
    if (!s.device) return;
    if (fadeOut <= 0) {
        StopMusicNow();
        s.music.clear();
        s.musicFade = 0;
        return;
    }
    s.fadeTarget = 0;
    // The speed is for a fade from full share: a fadeOut of 2 gives 0.5 a second, so music at half
    // share is gone after one second. Tick stops the music and clears its name on the step that
    // reaches zero.
    s.fadeSpeed = 1 / fadeOut;
    Engine::Get().RequestFrame();
}

const std::string& Audio::currentMusic() {
    return S().music;
}
float Audio::musicVolume() {
    return S().musicFade;
}

void Audio::SetMusicEnabled(bool on) {
    EnsureDevice();
    State& s = S();
    if (s.musicOn == on) return;
    s.musicOn = on;
    if (!on)
        StopMusicNow();
    else if (!s.music.empty()) {
        // Music comes back at full share at once; a fade that was under way is dropped.
        s.musicFade = 1;
        s.fadeTarget = 1;
        StartMusicNow();
    }
}

bool Audio::musicEnabled() {
    return S().musicOn;
}

// Muting ends the running sounds rather than silencing them, so unmuting does not bring them back,
// looping ones included.
void Audio::SetSoundMuted(bool muted) {
    State& s = S();
    s.muted = muted;
    if (muted) StopAll();
}

bool Audio::soundMuted() {
    return S().muted;
}

// Running music is rescaled at once, while a sound from Audio::Play takes the master volume as it
// starts.
void Audio::SetMasterVolume(float volume) {
    EnsureDevice();
    S().master = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

float Audio::masterVolume() {
    return S().master;
}

// Names are added in the order they started, from sounds, music and AudioSource alike, until
// ClearPlayed empties the list.
const std::vector<std::string>& Audio::played() {
    return S().played;
}
void Audio::ClearPlayed() {
    S().played.clear();
}

void Audio::Tick(float dt) {
    State& s = S();
    if (!s.device || s.musicFade == s.fadeTarget) return;
    Engine::Get().RequestFrame();  // a fade moves on every frame
    const float step = s.fadeSpeed * dt;
    // Clamping lands the share exactly on its target, so the equality test above can end the fade.
    // At speed 0.5 and a dt of 0.1 a step is 0.05.
    if (s.musicFade < s.fadeTarget)
        s.musicFade = std::min(s.fadeTarget, s.musicFade + step);
    else
        s.musicFade = std::max(s.fadeTarget, s.musicFade - step);
    ApplyMusicVolume();
    if (s.musicFade <= 0 && s.fadeTarget <= 0) {
        StopMusicNow();
        s.music.clear();
    }
}

void AudioSource::Play() {
    // A source has one handle, so the earlier sound must be stopped before that handle is
    // overwritten.
    Stop();
    const AudioItem* item = Audio::FindItem(clip);
    if (!item || item->files.empty()) return;
    mItemVolume = item->volume;
    const std::string file = ResolveFile(item->files.front());
    if (file.empty()) return;
    EnsureDevice();
    mHandle = S().device->Play(file, mute ? 0 : volume * mItemVolume * S().master, loop || item->loop);
    // Holds the source's own share, without the item and master factors, because that is what
    // Refresh compares against.
    mApplied = mute ? 0 : volume;
    if (mHandle) S().played.push_back(item->name);
}

void AudioSource::Stop() {
    if (mHandle && S().device) S().device->Stop(mHandle);
    mHandle = 0;
}

bool AudioSource::isPlaying() const {
    return mHandle && S().device && S().device->IsPlaying(mHandle);
}

// Calls the device only when the source's volume or mute has changed. A volume of 0.5 on an item
// at 0.8 with master at 1 sets 0.4.
void AudioSource::Refresh() {
    if (!mHandle || !S().device) return;
    const float want = mute ? 0 : volume;
    if (want == mApplied) return;
    mApplied = want;
    S().device->SetVolume(mHandle, want * mItemVolume * S().master);
}

namespace {

// Seconds of sound in a WAV file, from its format and data chunks; 0 when it is not one.
float WavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" || std::string_view(riff + 8, 4) != "WAVE")
        return 0;
    // WAV numbers are little-endian, so the bytes are gathered from the last to the first: 0x10,
    // 0x27 gives 0x2710, which is 10000.
    auto le = [](const unsigned char* b, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    };
    uint32_t bytesPerSecond = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::string_view id(reinterpret_cast<const char*>(head), 4);
        const uint32_t size = le(head + 4, 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            bytesPerSecond = le(fmt + 8, 4);
            // 16 bytes of the chunk are already read, so only the rest and the padding byte of an
            // odd size are skipped; a size of 18 skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // 176400 bytes at 88200 bytes per second are 2 seconds. A data chunk that comes before
            // the format gives 0, as the rate is not known yet.
            return bytesPerSecond > 0 ? static_cast<float>(size) / bytesPerSecond : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return 0;
}

class SilentDevice : public AudioDevice {
public:
    bool silent() const override { return true; }
    float Length(const std::string& file) override {
        auto it = mLengths.find(file);
        if (it != mLengths.end()) return it->second;
        const float seconds = WavSeconds(file);
        // A length of 0 is stored too, so an unreadable file is opened only once.
        mLengths[file] = seconds;
        return seconds;
    }
    int Play(const std::string& file, float, bool loop) override {
        const int h = mNext++;
        const float len = Length(file);
        // A loop gets an end the clock will not reach, so only Stop ends it.
        mEnds[h] = loop ? 1e300 : Time::unscaledTime() + len;
        return h;
    }
    void Stop(int handle) override { mEnds.erase(handle); }
    void SetVolume(int, float) override {}
    bool IsPlaying(int handle) override {
        auto it = mEnds.find(handle);
        return it != mEnds.end() && Time::unscaledTime() < it->second;
    }

private:
    // Starts at 1 because a handle of 0 means that nothing was started.
    int mNext = 1;
    std::map<std::string, float> mLengths;
    std::map<int, double> mEnds;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
    return std::make_unique<SilentDevice>();
}

}  // namespace engine
