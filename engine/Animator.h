#pragma once
// The game's own small animator. A controller (a JSON file beside the templates) holds
// clips of keyframed tracks (position, scale, rotation, alpha, active) on the object or
// on children by path, named states that play a clip, and transitions taken on a
// trigger or when a state's clip ends:
//
//   {"default": "Idle",
//    "clips": {"Open": {"length": 0.25, "tracks": [
//        {"path": "Panel", "property": "scale",
//         "keys": [{"t": 0, "v": [0.6, 0.6, 1]}, {"t": 0.25, "v": [1, 1, 1], "ease": "OutBack"}]},
//        {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.15, "v": 1}]}],
//        "events": [{"t": 0.25, "name": "Opened"}]}},
//    "states": {"Idle": {}, "Open": {"clip": "Open", "next": "Idle"}, "Close": {"clip": "Close", "speed":
//    1}}, "transitions": [{"from": "*", "to": "Open", "trigger": "In"}, {"from": "Open", "to": "Idle",
//    "atEnd": true}]}
//
// "next" is a short way to write an at-end transition. A key's "ease" is "Linear" (the
// default), "Step", or one of the tween package's ease names.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

struct AnimationKey {
    float time = 0;
    float value[3] = {0, 0, 0};
    int ease = -1;  // -1 linear, -2 step, else an engine::Ease
};

struct AnimationTrack {
    enum class Property { Position, Scale, Rotation, Alpha, Active };
    std::string path;  // child path from the animator's object; empty is the object itself
    Property property = Property::Position;
    int components = 3;  // values a key carries
    std::vector<AnimationKey> keys;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<std::pair<float, std::string>> events;
};

struct AnimatorTransition {
    std::string from;  // "*" from any state
    std::string to;
    std::string trigger;  // empty: taken at the end of the from state
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1;
};

class AnimatorController {
public:
    // Parses a controller; null with a log line naming source when it is malformed.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string_view source);
    // Loads the controller resource at a path (a JSON file under assets/).
    static std::shared_ptr<AnimatorController> Load(std::string_view path);

    const AnimatorState* FindState(std::string_view name) const;
    const std::string& defaultState() const { return mDefault; }
    const std::vector<AnimatorTransition>& transitions() const { return mTransitions; }

private:
    std::map<std::string, AnimationClip, std::less<>> mClips;
    std::map<std::string, AnimatorState, std::less<>> mStates;
    std::vector<AnimatorTransition> mTransitions;
    std::string mDefault;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one play (grows past 1 when looping)
    float length = 0;          // seconds of the clip
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
    // This is state n, and it has not yet played through once.
    bool IsFirstPlayOf(std::string_view n) const { return IsName(n) && normalizedTime < 1; }
};

class Animator : public Component {
public:
    const char* TypeName() const override { return "Animator"; }

    void setController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return mController; }
    bool hasController() const { return mController != nullptr; }

    // Switches to a state now (normalised time 0..1 into it); an unknown name logs and is ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return mTriggers.count(std::string(name)) > 0; }

    float speed = 1;
    // Unscaled time: plays on while the game's time scale is 0 (UI during a pause).
    bool unscaledTime = false;
    // Clip events by name, as their time is passed.
    Event<std::string> onEvent;

    // Advances by seconds and applies the pose (Update does this each frame).
    void Step(float seconds);
    // Something is still to play: a clip running or looping, a transition ready to fire. While
    // it is, the animator asks the engine for frames.
    bool Moving() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Enter(const AnimatorState* state, float normalizedTime);
    bool TakeTriggerTransition();
    void Apply();
    GameObject* Target(const std::string& path);

    std::shared_ptr<AnimatorController> mController;
    const AnimatorState* mState = nullptr;
    float mTime = 0;  // seconds into the state
    std::set<std::string, std::less<>> mTriggers;
    std::map<std::string, Handle<GameObject>> mTargets;
};

}  // namespace engine
