#pragma once
// An animated model's clips and what runs with them. ModelAnimation is the model's playback:
// it plays one named clip at a speed, and a swim clip is a wave that runs along the body
// (the body mesh reads its bend). AnimationClipInfo lists the model's clips, names the one to
// play whenever the model is enabled, shows the effect objects bound to a clip while it plays,
// groups further effects into named sets, and forwards the model's animation events.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// One clip of a model: a body wave, how long one cycle takes and how strong it is.
struct ModelClip {
    std::string name;
    float length = 1;         // seconds of one cycle at speed 1
    bool loop = true;         // false: holds its last pose
    float amplitude = 0.06f;  // body units the tail swings
    float waves = 0.9f;       // wave lengths along the body
};

class ModelAnimation : public engine::Component {
public:
    const char* TypeName() const override { return "ModelAnimation"; }

    std::vector<ModelClip> clips;

    // Plays a clip from its start; false (and nothing changes) when the model has no such clip.
    bool Play(std::string_view clip);
    const ModelClip* current() const {
        return mIndex >= 0 && mIndex < static_cast<int>(clips.size()) ? &clips[mIndex] : nullptr;
    }
    bool isPlaying() const { return current() != nullptr; }
    // The playing clip's speed; the time advances by frame time times this.
    float speed = 1;
    // Cycles played of the current clip.
    float cycles() const { return mCycles; }
    // Advances the current clip by seconds of playing time (before the speed).
    void Step(float seconds);
    // The body's sideways offset at t along it (0 the tail end, 1 the head).
    float Bend(float t) const;

protected:
    void Update() override;

private:
    int mIndex = -1;
    float mCycles = 0;
};

class AnimationClipInfo : public engine::Component {
public:
    const char* TypeName() const override { return "AnimationClipInfo"; }

    struct ClipEffects {
        std::string clip;
        std::vector<engine::Handle<engine::GameObject>> effects;
    };
    struct NamedEffectSet {
        std::string name;
        std::vector<engine::Handle<engine::GameObject>> effects;
    };
    using AnimationEventHandler = std::function<void(const std::string& msg)>;

    std::vector<std::string> animationClips;  // a fish plays entry 0 from its creation on
    std::string startPlayAnimationClip;       // empty: none
    std::vector<std::string> mats;
    std::vector<ClipEffects> clipEffects;
    std::vector<NamedEffectSet> namedEffectSets;
    AnimationEventHandler eventHandler;

    // The model's animation event; raises eventHandler when one is set.
    virtual void OnAnimationEvent(const std::string& msg);
    // Plays the start clip with the model's playback and shows its effects, hiding the others.
    void PlayCurClip();
    // Hides every effect bound to a clip.
    void StopEffects();
    void PlayEffectForClip(const std::string& clip, bool stopOthers, bool setFalseFirst);
    void HideEffectForClip(const std::string& clip);
    // Shows the first set of that name, each object at a uniform scale when one is given.
    void ShowEffectSet(const std::string& name, std::optional<float> scale = std::nullopt);
    void HideEffectSet(const std::string& name);

    // Effect objects named by child path (as templates give them), found when the model wakes.
    std::vector<std::vector<std::string>> clipEffectPaths, namedEffectSetPaths;

protected:
    void Awake() override;
    // At start and at every enabling: every clip effect hidden, then the start clip played.
    void OnEnable() override;
};

// Registers ModelAnimation and AnimationClipInfo for templates.
void RegisterAnimationClipTypes();
