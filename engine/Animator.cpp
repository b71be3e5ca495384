/*
 * Reads animator controllers from JSON and plays their states on a game object and its children.
 * FromJson builds clips, states and transitions and refuses a controller whose names do not match
 * up, so a transition always finds its target. An Animator enters the default state, and each
 * Update runs Step: it takes a triggered transition, moves the time on, raises the clip events
 * passed, follows a transition at the end and writes the pose through Apply. The current state is
 * a pointer into the controller, which the animator therefore holds on to while it plays. Update
 * asks for another frame only while Moving finds something left to do.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The tween package's ease names, in the order of engine::Ease.
const char* const kEaseNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

// Answers -1 for a straight line, -2 for a step, or else the index in kEaseNames, which
// Interpolate casts to Ease; "InSine" gives 1. A missing name counts as linear, and an unknown one
// gives nullopt, which makes FromJson refuse the controller.
std::optional<int> ParseEase(const std::string& name) {
    if (name.empty() || name == "Linear") return -1;
    if (name == "Step") return -2;
    for (size_t i = 0; i < std::size(kEaseNames); ++i)
        if (name == kEaseNames[i]) return static_cast<int>(i);
    return std::nullopt;
}

struct PropertyInfo {
    const char* name;
    AnimationTrack::Property property;
    int components;
};
const PropertyInfo kProperties[] = {{"position", AnimationTrack::Property::Position, 3},
                                    {"scale", AnimationTrack::Property::Scale, 3},
                                    {"rotation", AnimationTrack::Property::Rotation, 3},
                                    {"alpha", AnimationTrack::Property::Alpha, 1},
                                    {"active", AnimationTrack::Property::Active, 1}};

// Takes a boolean, a number or an array of one to three numbers. The track's property must be set
// already, since it decides which components a single number fills. Components the JSON does not
// give keep the key's own defaults.
bool ReadValue(const Json& v, AnimationTrack& track, AnimationKey& key) {
    if (v.is_boolean()) {
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (v.is_number()) {
        const float f = v.get<float>();
        // A single number scales uniformly and turns about z.
        if (track.property == AnimationTrack::Property::Scale)
            key.value[0] = key.value[1] = key.value[2] = f;
        else if (track.property == AnimationTrack::Property::Rotation)
            key.value[2] = f;
        else
            key.value[0] = f;
        if (track.property == AnimationTrack::Property::Scale) key.value[2] = f;
        return true;
    }
    if (v.is_array() && !v.empty() && v.size() <= 3) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            key.value[i] = v[i].get<float>();
        }
        // A scale of two numbers leaves depth alone: [2, 3] becomes 2, 3, 1.
        if (v.size() == 2 && track.property == AnimationTrack::Property::Scale) key.value[2] = 1;
        return true;
    }
    return false;
}

// The ease belongs to the arriving key b. From 10 at time 0 to 20 at time 2, a linear key gives 15
// at time 1, while a step stays at 10 until time 2. Keys that do not advance in time give b's
// value, which avoids dividing by zero.
float Interpolate(const AnimationKey& a, const AnimationKey& b, float time, int i) {
    if (b.time <= a.time) return b.value[i];
    float t = (time - a.time) / (b.time - a.time);
    if (b.ease == -2)
        t = t >= 1 ? 1 : 0;
    else if (b.ease >= 0)
        t = EaseValue(static_cast<Ease>(b.ease), t);
    return a.value[i] + (b.value[i] - a.value[i]) * t;
}

}  // namespace

// Errors take two ways out: fail logs and answers null, and a JsonFieldError from the field
// readers is caught at the end and sent through fail as well. Either way a half-read controller is
// dropped, never returned.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string_view source) {
    const std::string where(source);
    auto fail = [&](const std::string& why) {
        Log::Error("animator: " + where + ": " + why);
        return nullptr;
    };
    if (!json.is_object()) return fail("not a JSON object");
    // Inside a member, so the reading can fill the private tables.
    auto read = [&]() -> std::shared_ptr<AnimatorController> {
        auto c = std::make_shared<AnimatorController>();
        for (const auto& [name, cj] : JsonFields::Object(json, "clips").items()) {
            const std::string at = "clips/" + name;
            if (!cj.is_object()) return fail("clip " + name + " is not an object");
            AnimationClip clip;
            clip.name = name;
            clip.loop = JsonFields::Get(cj, "loop", false, at);
            // Gathers the latest key time over all the clip's tracks, to serve as its length when
            // the JSON gives none.
            float last = 0;
            const auto& tracks = JsonFields::List(cj, "tracks", at);
            for (size_t ti = 0; ti < tracks.size(); ++ti) {
                const auto& tj = tracks[ti];
                const std::string trackAt = at + "/tracks/" + std::to_string(ti);
                if (!tj.is_object()) JsonFields::Fail(trackAt, "an object");
                AnimationTrack track;
                track.path = JsonFields::Get(tj, "path", "", trackAt);
                const std::string prop = JsonFields::Get(tj, "property", "", trackAt);
                const auto* info = std::find_if(std::begin(kProperties), std::end(kProperties),
                                                [&](const PropertyInfo& p) { return prop == p.name; });
                if (info == std::end(kProperties))
                    return fail("clip " + name + " has an unknown property \"" + prop + "\"");
                track.property = info->property;
                track.components = info->components;
                const auto& keys = JsonFields::List(tj, "keys", trackAt);
                for (size_t ki = 0; ki < keys.size(); ++ki) {
                    const auto& kj = keys[ki];
                    const std::string keyAt = trackAt + "/keys/" + std::to_string(ki);
                    AnimationKey key;
                    if (!kj.is_object() || !kj.contains("t") || !kj.contains("v"))
                        return fail("\"" + keyAt + "\" is a key without \"t\" and \"v\"");
                    key.time = JsonFields::As<float>(kj["t"], keyAt + "/t");
                    if (!ReadValue(kj["v"], track, key)) JsonFields::Fail(keyAt + "/v", "a value of " + prop);
                    const std::string easeName = JsonFields::Get(kj, "ease", "", keyAt);
                    auto ease = ParseEase(easeName);
                    if (!ease) return fail("clip " + name + " has an unknown ease " + easeName);
                    // On and off have nothing in between, so an Active key always steps. Its ease
                    // name has still been checked above.
                    key.ease = track.property == AnimationTrack::Property::Active ? -2 : *ease;
                    last = std::max(last, key.time);
                    track.keys.push_back(key);
                }
                // Apply finds its place by binary search and needs the keys in order. The sort is
                // stable, so of two keys at the same time the later one in the file holds from
                // that moment.
                std::stable_sort(
                    track.keys.begin(), track.keys.end(),
                    [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
                clip.tracks.push_back(std::move(track));
            }
            const auto& events = JsonFields::List(cj, "events", at);
            for (size_t ei = 0; ei < events.size(); ++ei) {
                const std::string eventAt = at + "/events/" + std::to_string(ei);
                if (!events[ei].is_object()) JsonFields::Fail(eventAt, "an object");
                clip.events.emplace_back(JsonFields::As<float>(events[ei].value("t", Json()), eventAt + "/t"),
                                         JsonFields::Get(events[ei], "name", "", eventAt));
            }
            // Without a "length" the clip ends at its latest key: keys at 0, 0.5 and 1.2 make it
            // 1.2 long. Event times do not stretch it.
            clip.length = JsonFields::Get(cj, "length", last, at);
            c->mClips.emplace(name, std::move(clip));
        }
        for (const auto& [name, sj] : JsonFields::Object(json, "states").items()) {
            const std::string at = "states/" + name;
            AnimatorState st;
            st.name = name;
            if (!sj.is_object()) JsonFields::Fail(at, "an object");
            const std::string clip = JsonFields::Get(sj, "clip", "", at);
            if (!clip.empty()) {
                auto it = c->mClips.find(clip);
                if (it == c->mClips.end()) return fail("state " + name + " plays a missing clip " + clip);
                // The state points at the clip inside mClips and does not copy it, so clips have
                // to be read before states and must stay in place while the controller lives.
                st.clip = &it->second;
            }
            st.speed = JsonFields::Get(sj, "speed", 1.0f, at);
            const std::string next = JsonFields::Get(sj, "next", "", at);
            // "next" is a short form for a transition without a trigger. These enter the list
            // before those under "transitions", so Step meets them first.
            if (!next.empty()) c->mTransitions.push_back({name, next, ""});
            c->mStates.emplace(name, st);
        }
        const auto& transitions = JsonFields::List(json, "transitions");
        for (size_t i = 0; i < transitions.size(); ++i) {
            const auto& tj = transitions[i];
            const std::string at = "transitions/" + std::to_string(i);
            if (!tj.is_object()) JsonFields::Fail(at, "an object");
            AnimatorTransition t{JsonFields::Get(tj, "from", "*", at), JsonFields::Get(tj, "to", "", at),
                                 JsonFields::Get(tj, "trigger", "", at)};
            // An empty trigger means "at the end of the state" from here on, so the JSON has to
            // say so with atEnd; a trigger that was merely forgotten is refused.
            if (t.trigger.empty() && !JsonFields::Get(tj, "atEnd", false, at))
                return fail("a transition has neither trigger nor atEnd");
            c->mTransitions.push_back(std::move(t));
        }
        // Checked only once all states are read, so that a state may name one further down as its
        // next.
        for (const auto& t : c->mTransitions) {
            if (!c->FindState(t.to)) return fail("a transition goes to a missing state " + t.to);
            if (t.from != "*" && !c->FindState(t.from))
                return fail("a transition leaves a missing state " + t.from);
        }
        // Without a "default" the first entry of mStates is taken. A controller with no states has
        // an empty default, which is allowed and leaves an animator with nothing to enter.
        c->mDefault = JsonFields::Get(json, "default", c->mStates.empty() ? "" : c->mStates.begin()->first);
        if (!c->mDefault.empty() && !c->FindState(c->mDefault))
            return fail("the default state " + c->mDefault + " is missing");
        return c;
    };
    try {
        return read();
    } catch (const JsonFieldError& e) {
        return fail(e.what());
    }
}

// Animators that load the same path share one controller, which the static cache keeps. A file
// that was opened but could not be used is cached as null, so its errors are logged once; a file
// that was not found is not cached and is looked for again next time.
std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string base = Paths::ResolveAsset(path);
    std::ifstream in(base + ".json");
    if (base.empty() || !in) {
        Log::Error("animator: no controller at " + std::string(path));
        return nullptr;
    }
    // Parsing with exceptions turned off: a syntax error comes back as a discarded value.
    Json json = Json::parse(in, nullptr, false);
    auto c = json.is_discarded() ? nullptr : FromJson(json, path);
    if (json.is_discarded()) Log::Error("animator: " + std::string(path) + " is not valid JSON");
    cache.emplace(std::string(path), c);
    return c;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    auto it = mStates.find(name);
    return it == mStates.end() ? nullptr : &it->second;
}

// Everything tied to the old controller is dropped: mState would point into freed memory once that
// controller is gone. The default state is entered at once, but its pose is written only by the
// next step. A null controller leaves the animator idle.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    mController = std::move(controller);
    mTargets.clear();
    mTriggers.clear();
    mState = nullptr;
    if (mController) Enter(mController->FindState(mController->defaultState()), 0);
}

// Enters the default state only if none is set, so a state chosen by setController or Play before
// the start is not restarted.
void Animator::Start() {
    if (mController && !mState) Enter(mController->FindState(mController->defaultState()), 0);
}

bool Animator::HasState(std::string_view state) const {
    return mController && mController->FindState(state);
}

// Starts the state over even when it is already the current one. The pose is written at once,
// without waiting for the next Update, and no events are raised for the part of the clip that
// normalizedTime skips.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!mController) return;
    const AnimatorState* s = mController->FindState(state);
    if (!s) {
        Log::Warning("animator: " + gameObject()->name() + " has no state " + std::string(state));
        return;
    }
    Enter(s, normalizedTime);
    Apply();
    Engine::Get().RequestFrame();
}

// normalizedTime is a share of the clip: 0.5 of a clip of length 2 starts at time 1. A null state,
// or one without a clip, starts at 0.
void Animator::Enter(const AnimatorState* state, float normalizedTime) {
    mState = state;
    const float length = state && state->clip ? state->clip->length : 0;
    mTime = Clamp01(normalizedTime) * length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!mState) return info;
    info.name = mState->name;
    info.length = mState->clip ? mState->clip->length : 0;
    info.loop = mState->clip && mState->clip->loop;
    // A state without a clip (or of length 0) is over as soon as it starts.
    info.normalizedTime = info.length > 0 ? mTime / info.length : 1;
    return info;
}

// The trigger stays set, through changes of state too, until a transition uses it up or it is
// reset. Setting it twice before then fires one transition, not two.
void Animator::SetTrigger(std::string_view name) {
    mTriggers.insert(std::string(name));
    Engine::Get().RequestFrame();
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = mTriggers.find(name); it != mTriggers.end()) mTriggers.erase(it);
}

// Takes the first transition in list order whose trigger is set and whose from fits the current
// state. At most one is taken per step; other triggers stay set for later steps.
bool Animator::TakeTriggerTransition() {
    if (!mController || mTriggers.empty()) return false;
    for (const auto& t : mController->transitions()) {
        if (t.trigger.empty() || !mTriggers.count(t.trigger)) continue;
        if (t.from != "*" && (!mState || mState->name != t.from)) continue;
        mTriggers.erase(mTriggers.find(t.trigger));  // a trigger is used up by the transition it fires
        Enter(mController->FindState(t.to), 0);
        return true;
    }
    return false;
}

// The animator's own speed is applied here and the state's speed in Step, so the two multiply.
void Animator::Update() {
    Step((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
    if (Moving()) Engine::Get().RequestFrame();
}

// Tells whether a further step could change anything; if not, Update requests no frame. A time
// scale of 0 stops it, unless the animator runs on unscaled time.
bool Animator::Moving() const {
    if (!mController || speed == 0 || (!unscaledTime && Time::timeScale() == 0)) return false;
    if (!mState) return true;  // the default state is entered on the next step
    if (mState->clip && mState->speed != 0 && (mState->clip->loop || mTime < mState->clip->length))
        return true;
    for (const auto& t : mController->transitions()) {
        const bool fromHere = t.from == "*" || t.from == mState->name;
        // A transition without a trigger keeps the animator going until its state has ended, which
        // also covers a state with no clip. One with a trigger counts only when that trigger is
        // already set.
        if (t.trigger.empty() ? t.from == mState->name && mState->speed != 0
                              : fromHere && mTriggers.count(t.trigger))
            return true;
    }
    return false;
}

// The trigger is looked at before the time moves, so a newly entered state gets the whole of this
// step. The pose is written last, after any change of state.
void Animator::Step(float seconds) {
    if (!mController) return;
    if (!mState) Enter(mController->FindState(mController->defaultState()), 0);
    TakeTriggerTransition();
    if (!mState) return;
    const AnimationClip* clip = mState->clip;
    const float length = clip ? clip->length : 0;
    const float before = mTime;
    mTime += seconds * mState->speed;
    if (clip)
        for (const auto& [at, name] : clip->events) {
            const float local = clip->loop && length > 0 ? std::fmod(mTime, length) : mTime;
            const float localBefore = clip->loop && length > 0 ? std::fmod(before, length) : before;
            // When a loop wraps, the local time falls back: from 1.9 to 2.1 in a clip of length 2
            // it goes from 1.9 to 0.1. Events after 1.9 or up to 0.1 have then been passed.
            const bool passed =
                local >= localBefore ? (at > localBefore && at <= local) : (at > localBefore || at <= local);
            // The span leaves out its starting point so that an event is not raised again by the
            // next step. An event at time 0 therefore needs its own test on the first step.
            if (passed || (before == 0 && at == 0 && mTime > 0)) onEvent.Raise(name);
        }
    // A state without a clip has length 0 and is over at its first step. If no transition leads
    // on, the state stays, and Apply holds the last pose.
    if ((!clip || !clip->loop) && mTime >= length) {
        for (const auto& t : mController->transitions())
            if (t.trigger.empty() && t.from == mState->name) {
                // The time past the end carries over, so a chain of states keeps its pace: a state
                // of length 1 left at 1.1 starts the next at 0.1, capped at the new clip's length.
                const float over = length > 0 ? mTime - length : 0;
                Apply();  // the last pose of the ending state first
                Enter(mController->FindState(t.to), 0);
                mTime = std::min(over, mState && mState->clip ? mState->clip->length : 0.0f);
                break;
            }
    }
    Apply();
}

// An empty path means the animator's own object. Found objects are cached by path through handles;
// when a handle gives no object, the search runs again, so a child that appears later is still
// picked up.
GameObject* Animator::Target(const std::string& path) {
    auto it = mTargets.find(path);
    if (it != mTargets.end())
        if (GameObject* go = it->second.get()) return go;
    GameObject* go = path.empty() ? gameObject() : gameObject()->FindChild(path);
    mTargets[path] = Handle<GameObject>(go);
    return go;
}

void Animator::Apply() {
    // A state without a clip writes nothing, so the objects keep the pose they had.
    if (!mState || !mState->clip) return;
    const AnimationClip& clip = *mState->clip;
    float time = mTime;
    // For a clip of length 2, time 5 becomes 1 when looping; without a loop the clamp below holds
    // it at 2.
    if (clip.loop && clip.length > 0) time = std::fmod(time, clip.length);
    time = std::clamp(time, 0.0f, clip.length);
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        GameObject* go = Target(track.path);
        if (!go) continue;
        float v[3];
        // Finds the first key later than time. Before the first key or after the last, that end
        // key's value holds; in between, the key before next and next itself are blended. Exactly
        // on a key, the blend starts at that key's value.
        auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                     [](float t, const AnimationKey& k) { return t < k.time; });
        for (int i = 0; i < 3; ++i) {
            if (next == track.keys.begin())
                v[i] = next->value[i];
            else if (next == track.keys.end())
                v[i] = track.keys.back().value[i];
            else
                v[i] = Interpolate(*(next - 1), *next, time, i);
        }
        Transform* t = go->transform();
        switch (track.property) {
            case AnimationTrack::Property::Position:
                // An object with a RectTransform is moved by its anchored position, and the
                // track's z is not used.
                if (auto* rt = go->GetComponent<RectTransform>())
                    rt->setAnchoredPosition({v[0], v[1]});
                else
                    t->setLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimationTrack::Property::Scale:
                t->setLocalScale({v[0], v[1], v[2]});
                break;
            case AnimationTrack::Property::Rotation:
                t->setLocalEulerAngles({v[0], v[1], v[2]});
                break;
            case AnimationTrack::Property::Alpha:
                // Only the first of the three that the object has is changed, in this order; with
                // none of them the track has no effect.
                if (auto* g = go->GetComponent<CanvasGroup>())
                    g->alpha = v[0];
                else if (auto* gr = go->GetComponent<Graphic>())
                    gr->setAlpha(v[0]);
                else if (auto* sr = go->GetComponent<SpriteRenderer>()) {
                    Color c = sr->color();
                    c.a = v[0];
                    sr->setColor(c);
                }
                break;
            case AnimationTrack::Property::Active:
                // A track cannot switch the animator's own object, so a clip never turns off the
                // object it plays from. Keys hold 1 or 0 for a boolean, and 0.5 is the dividing
                // line.
                if (go != gameObject()) go->SetActive(v[0] >= 0.5f);
                break;
        }
    }
}

}  // namespace engine
