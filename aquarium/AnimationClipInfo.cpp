/*
 * Plays a model's clips as a travelling body wave and switches effect objects on and off with
 * them. Step advances a cycle count each frame and Bend turns that count into a sideways offset.
 * AnimationClipInfo works on effect handles that Awake finds from child paths, and each enabling
 * hides the clip effects before starting the start clip. The template readers at the end fill the
 * clips, names and paths, so they have to run before Awake.
 */
#include "aquarium/AnimationClipInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Handle;

// --- ModelAnimation ---

bool ModelAnimation::Play(std::string_view clip) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip) {
            // Only the index is kept, so changing the order of clips later would change which one
            // plays.
            mIndex = static_cast<int>(i);
            mCycles = 0;
            return true;
        }
    return false;
}

// Progress is counted in cycles, not seconds: 0.5 s at speed 1 on a clip of length 2 adds 0.25.
void ModelAnimation::Step(float seconds) {
    const ModelClip* clip = current();
    // Written as a negated test so that a NaN time is turned away together with zero and negative
    // ones.
    if (!clip || !(seconds > 0)) return;
    // The lower bound keeps a clip of zero length from dividing by zero.
    const float length = std::max(clip->length, 0.01f);
    mCycles += seconds * speed / length;
    if (clip->loop)
        mCycles = std::fmod(mCycles, 1024.0f);  // keeps the float exact; the wave repeats every cycle
    else
        mCycles = std::min(mCycles, 1.0f);
}

void ModelAnimation::Update() {
    Step(engine::Time::deltaTime());
}

float ModelAnimation::Bend(float t) const {
    const ModelClip* clip = current();
    if (!clip) return 0;
    // The wave runs from the head to the tail and grows towards the tail.
    const float fromHead = 1 - std::clamp(t, 0.0f, 1.0f);
    // The swing's share is 0.15 at the head, 0.3625 halfway (0.15 + 0.85 * 0.25) and 1 at the tail
    // end.
    const float envelope = 0.15f + 0.85f * fromHead * fromHead;
    constexpr float kTwoPi = 6.2831853f;
    // Points farther from the head lag by up to clip->waves cycles, which makes the bend travel
    // tailwards as mCycles grows. With waves 0.9 the tail shows what the head had 0.9 cycles
    // earlier, only larger.
    return clip->amplitude * envelope * std::sin(kTwoPi * (mCycles - clip->waves * fromHead));
}

// --- AnimationClipInfo ---

namespace {

template <class Fn>
void ForEach(const std::vector<Handle<GameObject>>& effects, Fn fn) {
    for (const auto& h : effects)
        if (GameObject* go = h.get()) fn(go);  // empty slots are skipped
}

// A record without a clip name or without effects takes no part in showing or hiding, so an empty
// clip name never matches one.
bool Counts(const AnimationClipInfo::ClipEffects& e) {
    return !e.clip.empty() && !e.effects.empty();
}

}  // namespace

void AnimationClipInfo::OnAnimationEvent(const std::string& msg) {
    if (eventHandler) eventHandler(msg);
}

void AnimationClipInfo::Awake() {
    auto resolve = [this](const std::vector<std::string>& paths, std::vector<Handle<GameObject>>& into) {
        // Clearing first means the paths replace whatever handles the record held, rather than
        // adding to them.
        into.clear();
        for (const std::string& path : paths) {
            GameObject* go = path.empty() ? nullptr : gameObject()->FindChild(path);
            if (!path.empty() && !go)
                engine::Log::Error(gameObject()->name() + ": no effect object " + path + " under the model");
            // A path that is empty or not found still takes a slot, so handles keep the positions
            // of their paths; ForEach passes over the empty ones.
            into.emplace_back(go);
        }
    };
    // Paths and records are paired by index. Records beyond the end of the path list keep the
    // handles they already have.
    for (size_t i = 0; i < clipEffectPaths.size() && i < clipEffects.size(); ++i)
        resolve(clipEffectPaths[i], clipEffects[i].effects);
    for (size_t i = 0; i < namedEffectSetPaths.size() && i < namedEffectSets.size(); ++i)
        resolve(namedEffectSetPaths[i], namedEffectSets[i].effects);
}

void AnimationClipInfo::OnEnable() {
    // Hiding first lets the start clip's effects go from inactive to active, so they begin afresh
    // although PlayCurClip does not ask for a restart.
    StopEffects();
    PlayCurClip();
}

void AnimationClipInfo::PlayCurClip() {
    if (startPlayAnimationClip.empty()) return;
    // The result of Play is not used: the effects follow the clip name even when the model has no
    // playback component or no such clip.
    if (auto* anim = gameObject()->GetComponent<ModelAnimation>()) anim->Play(startPlayAnimationClip);
    PlayEffectForClip(startPlayAnimationClip, true, false);
}

void AnimationClipInfo::StopEffects() {
    for (const ClipEffects& e : clipEffects)
        if (Counts(e)) ForEach(e.effects, [](GameObject* go) { go->SetActive(false); });
}

// Records are handled in list order. With stopOthers, an object listed under two clips ends up as
// its last record leaves it: shown if that one matches, hidden if not.
void AnimationClipInfo::PlayEffectForClip(const std::string& clip, bool stopOthers, bool setFalseFirst) {
    for (const ClipEffects& e : clipEffects) {
        if (!Counts(e)) continue;
        if (e.clip == clip) {
            ForEach(e.effects, [setFalseFirst](GameObject* go) {
                if (setFalseFirst) go->SetActive(false);  // restarts what runs on showing
                go->SetActive(true);
            });
        } else if (stopOthers) {
            ForEach(e.effects, [](GameObject* go) { go->SetActive(false); });
        }
    }
}

void AnimationClipInfo::HideEffectForClip(const std::string& clip) {
    for (const ClipEffects& e : clipEffects)
        if (Counts(e) && e.clip == clip) ForEach(e.effects, [](GameObject* go) { go->SetActive(false); });
}

void AnimationClipInfo::ShowEffectSet(const std::string& name, std::optional<float> scale) {
    for (const NamedEffectSet& set : namedEffectSets) {
        if (set.name != name) continue;
        ForEach(set.effects, [scale](GameObject* go) {
            go->SetActive(true);
            // Without a scale the object keeps the one it has, which may come from an earlier call
            // that gave one.
            if (scale) go->transform()->setLocalScale({*scale, *scale, *scale});
        });
        return;  // later sets of the same name are left alone
    }
}

void AnimationClipInfo::HideEffectSet(const std::string& name) {
    // Like ShowEffectSet, this acts on the first set of the name only, so the two stay a matching
    // pair.
    for (const NamedEffectSet& set : namedEffectSets)
        if (set.name == name) {
            ForEach(set.effects, [](GameObject* go) { go->SetActive(false); });
            return;
        }
}

// --- templates ---

namespace {

// [{"clip" or "name": ..., "effects": ["child/path", ...]}]: the names into the records, the
// paths beside them (an entry that is not a text is an empty slot).
template <class Record>
void ReadEffectLists(engine::TemplateProps& p, std::string_view key, const char* nameKey,
                     std::vector<Record>& out, std::string Record::*name,
                     std::vector<std::vector<std::string>>& paths) {
    const auto* raw = p.Raw(key);
    if (!raw || !raw->is_array()) return;
    // Both lists get one element per template entry up front, because Awake matches them by index.
    // A malformed entry stays as an empty record instead of shifting the later ones.
    out.assign(raw->size(), Record{});
    paths.assign(raw->size(), {});
    for (size_t i = 0; i < raw->size(); ++i) {
        const auto& entry = (*raw)[i];
        if (!entry.is_object()) continue;
        if (auto n = entry.find(nameKey); n != entry.end() && n->is_string())
            out[i].*name = n->get<std::string>();
        auto effects = entry.find("effects");
        if (effects == entry.end() || !effects->is_array()) continue;
        for (const auto& e : *effects)
            paths[i].push_back(e.is_string() ? e.get<std::string>() : std::string());
    }
}

}  // namespace

void RegisterAnimationClipTypes() {
    engine::ComponentRegistry::Register<ModelAnimation>(
        "ModelAnimation", [](ModelAnimation& a, engine::TemplateProps& p) {
            p.Read("speed", a.speed);
            const auto* raw = p.Raw("clips");
            if (!raw || !raw->is_array()) return;
            for (const auto& c : *raw) {
                if (!c.is_object()) continue;
                ModelClip clip;
                clip.name = c.value("name", std::string());
                // The clip's own default is passed as the fallback, so a template names only the
                // values that differ from ModelClip.
                clip.length = c.value("length", clip.length);
                clip.loop = c.value("loop", clip.loop);
                clip.amplitude = c.value("amplitude", clip.amplitude);
                clip.waves = c.value("waves", clip.waves);
                if (clip.name.empty())
                    engine::Log::Error("template: " + p.where() + ": a clip without a name is left out");
                else
                    a.clips.push_back(clip);
            }
        });
    engine::ComponentRegistry::Register<AnimationClipInfo>(
        "AnimationClipInfo", [](AnimationClipInfo& info, engine::TemplateProps& p) {
            p.Read("animationClips", info.animationClips);
            p.Read("startPlayAnimationClip", info.startPlayAnimationClip);
            p.Read("mats", info.mats);
            // Only names and paths are filled here; the effects stay empty until Awake looks the
            // objects up under the model.
            ReadEffectLists(p, "clipEffects", "clip", info.clipEffects, &AnimationClipInfo::ClipEffects::clip,
                            info.clipEffectPaths);
            ReadEffectLists(p, "namedEffectSets", "name", info.namedEffectSets,
                            &AnimationClipInfo::NamedEffectSet::name, info.namedEffectSetPaths);
        });
}
