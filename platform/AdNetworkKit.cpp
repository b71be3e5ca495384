/*
 * Draws simulated full-screen ads and banners on a canvas of its own and reports their scripted
 * outcomes through callbacks. One lazily made Kit holds the banners, the timing settings and at
 * most one full-screen ad. Present takes the next scripted step, fills an OnScreen, draws it and
 * starts a chain of ticks; the last tick, the close button or a direct call leads to EndShow,
 * which takes the ad down before it runs the closing hooks. Loads take a shorter path, from a
 * scripted step to at most one deferred answer. Deferred work keeps raw Network pointers, so a
 * Network must outlive its pending answers.
 */
#include "platform/AdNetworkKit.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Later.h"

namespace platform::adkit {

namespace {

// Shared by ScheduleTick, which starts ticks under it, and EndShow, which stops them by it.
constexpr const char* kCountdownTag = "ad-stand-in-countdown";
constexpr engine::Color kInk{0.96f, 0.97f, 1.0f, 1};
constexpr engine::Color kDim{0.70f, 0.76f, 0.86f, 1};
constexpr float kBarWidth = 900;
constexpr float kBarHeight = 16;

struct Banner {
    int id = 0;
    bool top = false;
    float height = 0;
    engine::Handle<engine::GameObject> strip;
};

struct OnScreen {
    Network* network = nullptr;
    Kind kind = Kind::video;
    ShowStep step;
    ShowHooks hooks;
    int secondsLeft = 0;
    // Divisor of the progress bar, so it must stay at 1 or more.
    int secondsTotal = 1;
    // Set once the pause has been raised, so EndShow resumes the app only after a pause made for
    // this ad.
    bool paused = false;
    engine::Handle<engine::GameObject> overlay;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::RectTransform> progress;
    engine::Handle<engine::Button> close;
};

struct Kit {
    std::vector<Banner> banners;
    int nextBanner = 1;
    double showSeconds = 5;
    bool hold = false;
    // Doubles as the flag for an ad being up: Present refuses another while it is set, and Tick
    // does nothing once it is empty.
    std::unique_ptr<OnScreen> shown;
    engine::Handle<engine::GameObject> canvas;
};

// Made on first use and never freed, so no handle in it is destroyed at program exit. The first
// use also registers ResetAll with the common reset.
Kit& K() {
    static Kit* kit = [] {
        RegisterStandInReset([] { ResetAll(); });
        return new Kit();
    }();
    return *kit;
}

// One canvas of the stand-ins' own, drawn over the game's.
engine::GameObject* Canvas() {
    Kit& k = K();
    if (engine::GameObject* go = k.canvas.get()) return go;
    engine::GameObject* go = engine::GameObject::Create("AdStandInCanvas");
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30000;
    k.canvas = go;
    return go;
}

engine::RectTransform* Place(engine::GameObject* go, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                             engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
}

engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();  // before the graphic, which lays out by it
    auto* img = go->AddComponent<engine::Image>();
    img->setColor(color);
    return img;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                    engine::Vec2 pos, engine::Color color, bool bold = false) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Spans the parent's width less 80 units and stands 1.6 times the font size high: size 60
    // gives a box 96 high.
    Place(go, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, pos, {-80, size * 1.6f});
    auto* t = go->AddComponent<engine::Text>();
    t->setText(text);
    t->fontSize = size;
    t->bold = bold;
    t->setColor(color);
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Text takes no touches, so a press on the word Close goes to the button's panel under it.
    t->setRaycastTarget(false);
    return t;
}

void ShowCountdown(OnScreen& s) {
    engine::Text* t = s.countdown.get();
    if (!t) return;
    const bool video = s.kind == Kind::video;
    if (K().hold || s.secondsLeft <= 0)
        t->setText(video ? "Playing: the reward comes at its end" : "Playing");
    else
        t->setText((video ? "Reward in " : "Ends in ") + std::to_string(s.secondsLeft) + " s");
    if (engine::RectTransform* bar = s.progress.get()) {
        // With 5 seconds in total and 4 left, done is 0.2 and the bar is 180 of its 900 units
        // wide.
        const float done = 1.0f - static_cast<float>(s.secondsLeft) / static_cast<float>(s.secondsTotal);
        bar->setSizeDelta({kBarWidth * std::clamp(done, 0.0f, 1.0f), kBarHeight});
    }
}

void Tick();

// Arms one tick only; Tick calls back here for the next. A hold therefore breaks the chain, and
// HoldShows has to start it again.
void ScheduleTick(OnScreen& s) {
    if (K().hold) return;
    if (K().showSeconds <= 0) {
        // Deferred even with no time to wait, so Present returns before any closing hook runs.
        Later([] { EndShow(true); });
        return;
    }
    // A show time under a second shortens the tick: 0.25 gives a count of 1 and a single tick
    // after 0.25 s. Longer times tick by whole seconds, so 2.5 counts 3 ticks and lasts 3 s.
    const double step = std::min(1.0, K().showSeconds);
    engine::TimedTasks::Delay(step, Tick, kCountdownTag, s.overlay.get(), true);
}

void Tick() {
    OnScreen* s = K().shown.get();
    if (!s) return;
    // A count of 5 shows 4, 3, 2 and 1 on the first four ticks and ends on the fifth.
    if (--s->secondsLeft <= 0) return EndShow(true);
    ShowCountdown(*s);
    ScheduleTick(*s);
}

void DrawOverlay(OnScreen& s) {
    // The ad covers the whole window; its card and close button sit in the phone column, as
    // on the phone the ad's screen is.
    engine::GameObject* root = engine::GameObject::Create("AdStandInOverlay", Canvas());
    Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Image* backdrop = Panel(root, "Backdrop", {0.02f, 0.05f, 0.11f, 0.97f});
    backdrop->gameObject()->GetComponent<engine::RectTransform>()->setFillsWindow(true);
    s.overlay = root;

    engine::Image* card = Panel(root, "Card", {0.09f, 0.16f, 0.30f, 1});
    Place(card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 800});
    engine::GameObject* c = card->gameObject();
    const char* kind = s.kind == Kind::video     ? "Rewarded video"
                       : s.kind == Kind::videoAd ? "Video ad"
                                                 : "Interstitial";
    Label(c, "Kind", kind, 96, {0, 246}, kInk, true);
    Label(c, "Network", s.network->title(), 64, {0, 116}, kDim);
    Label(c, "StandIn", "A stand-in ad: no ad network is reached on this computer.", 44, {0, -14}, kDim);
    engine::Image* track = Panel(c, "Track", {0.18f, 0.26f, 0.42f, 1});
    Place(track->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -134}, {kBarWidth, kBarHeight});
    engine::Image* bar = Panel(track->gameObject(), "Bar", {0.33f, 0.75f, 0.86f, 1});
    // Anchored and pivoted at the track's left end, so a growing width extends the bar to the
    // right only.
    s.progress = Place(bar->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, kBarHeight});
    s.countdown = Label(c, "Countdown", "", 72, {0, -264}, kInk, true);

    engine::Image* closeBg = Panel(root, "Close", {0.85f, 0.30f, 0.30f, 1});
    engine::GameObject* closeGo = closeBg->gameObject();
    Place(closeGo, {1, 1}, {1, 1}, {1, 1}, {-60, -60}, {320, 140});
    Label(closeGo, "Label", "Close", 60, {0, 0}, engine::Color::White(), true);
    auto* button = closeGo->AddComponent<engine::Button>();
    button->onClick.AddListener([] { EndShow(false); });
    s.close = button;
    // Comes last because it writes through the countdown and progress handles set above.
    ShowCountdown(s);
}

}  // namespace

Network::Network(std::string service, std::string title)
    : mService(std::move(service)), mTitle(std::move(title)) {}

// Uses up one scripted step per call, front first; a unit with no script or a finished one gets
// defaultLoad.
LoadStep Network::NextLoad(const std::string& unit) {
    auto it = mLoads.find(unit);
    if (it == mLoads.end() || it->second.empty()) return defaultLoad;
    LoadStep step = it->second.front();
    it->second.pop_front();
    return step;
}

ShowStep Network::NextShow(const std::string& unit) {
    auto it = mShows.find(unit);
    if (it == mShows.end() || it->second.empty()) return {};
    ShowStep step = it->second.front();
    it->second.pop_front();
    return step;
}

void Network::Record(const std::string& name, const std::string& unit, CallArgs args) const {
    // Overwrites any "unit" the caller put in args, since Count filters on this key.
    args["unit"] = unit;
    CallLog::Record(mService, name, std::move(args));
}

int Network::Count(const std::string& name, const std::string& unit) const {
    int n = 0;
    for (const auto& call : CallLog::Of(mService, name))
        if (unit.empty() || call.args.value("unit", "") == unit) ++n;
    return n;
}

// The worker is joined at once, so the answer has finished when this returns and callers may
// capture locals by reference. The calling thread is blocked meanwhile, so an answer must not wait
// for it.
void Network::Answer(std::function<void()> fn) const {
    if (!answerOnWorker) return fn();
    std::thread worker(std::move(fn));
    worker.join();
}

void Network::AnswerLoad(const std::string& unit, std::function<void(bool, const std::string&)> done) {
    // Taken when the load is asked for, not when it is answered, so steps go out in request order
    // whatever their delays. A silent step is used up too, and done is never called.
    const LoadStep step = NextLoad(unit);
    if (step.fill == Fill::silent) return;
    auto answer = [this, step, done = std::move(done)] {
        Answer([&] {
            if (step.fill == Fill::fills) return done(true, "");
            done(false, step.fill == Fill::noFill ? "No fill" : "Internal error");
        });
    };
    if (step.seconds > 0)
        engine::TimedTasks::Delay(step.seconds, std::move(answer), {}, nullptr, true);
    else
        Later(std::move(answer));
}

void Network::Present(Kind kind, const std::string& unit, ShowHooks hooks) {
    const ShowStep step = NextShow(unit);
    Kit& k = K();
    // The scripted step is already spent here, even when the refusal is due to another ad being
    // up.
    if (step.ending == Ending::failsToShow || k.shown) {
        Later([this, hooks = std::move(hooks)] {
            if (hooks.failed) Answer([&] { hooks.failed("The ad could not be shown"); });
        });
        return;
    }
    k.shown = std::make_unique<OnScreen>();
    OnScreen& s = *k.shown;
    s.network = this;
    s.kind = kind;
    s.step = step;
    s.hooks = std::move(hooks);
    // Rounds up to whole seconds: 5 stays 5, 2.5 becomes 3, and 0 is lifted to 1. DrawOverlay
    // reads these and the network's title, so all fields are filled before it.
    s.secondsLeft = s.secondsTotal = std::max(1, static_cast<int>(k.showSeconds + 0.999));
    DrawOverlay(s);
    // The ad takes the screen as a phone's ad activity does: the app pauses under it.
    Later([] {
        // The ad may already have ended by now; without one there is neither a pause nor an
        // opening to report.
        OnScreen* on = K().shown.get();
        if (!on) return;
        on->paused = true;
        engine::Application::RaisePause(true);
        // Answer takes its own copy of the hook, so the call stays valid even if the hook ends the
        // ad and frees this record.
        if (on->step.opened && on->hooks.opened) on->network->Answer(on->hooks.opened);
    });
    // Queued after the opening above, so with a show time of 0 the end is not queued ahead of it.
    ScheduleTick(s);
}

void EndShow(bool watched) {
    Kit& k = K();
    if (!k.shown) return;
    const Ending ending = k.shown->step.ending;
    // Such an ad goes only when the player leaves it, and its network never hears of that.
    if (ending == Ending::neverCloses && watched) {
        if (engine::Text* t = k.shown->countdown.get()) t->setText("This ad does not close");
        return;
    }
    // Empties the slot before any hook runs, so a closed or rewarded hook can present the next ad
    // without being refused, and a repeated EndShow returns early. The local owner keeps the hooks
    // alive until this returns.
    std::unique_ptr<OnScreen> s = std::move(k.shown);
    engine::TimedTasks::Stop(kCountdownTag);
    if (engine::GameObject* go = s->overlay.get()) engine::GameObject::Destroy(go);
    if (s->paused) engine::Application::RaisePause(false);
    if (ending == Ending::noResult || ending == Ending::neverCloses) return;
    Network* net = s->network;
    const ShowHooks& h = s->hooks;
    // A close by the player passes watched as false, so it reports the close alone, whatever
    // reward was scripted.
    const bool reward = watched && s->kind != Kind::interstitial && h.rewarded;
    if (reward && ending == Ending::rewardThenClose) net->Answer(h.rewarded);
    if (h.closed) net->Answer(h.closed);
    // The hook is copied because the ad's record is gone by the time this runs.
    if (reward && ending == Ending::closeThenLateReward)
        Later([net, rewarded = h.rewarded] { net->Answer(rewarded); });
}

int ShowBanner(const Network& network, const std::string& unit, bool top, float heightUnits) {
    Kit& k = K();
    Banner banner;
    banner.id = k.nextBanner++;
    banner.top = top;
    banner.height = heightUnits;
    engine::Image* strip = Panel(Canvas(), "AdStandInBanner", {0.07f, 0.13f, 0.25f, 0.96f});
    engine::GameObject* go = strip->gameObject();
    // Serves as anchor and pivot height alike, so the strip grows inward from its screen edge: 1
    // hangs it from the top, 0 stands it on the foot.
    const float edge = top ? 1.0f : 0.0f;
    Place(go, {0, edge}, {1, edge}, {0.5f, edge}, {0, 0}, {0, heightUnits});
    engine::Image* rule = Panel(go, "Rule", {0.33f, 0.75f, 0.86f, 1});
    // The opposite side of the strip, so the thin line runs along the edge that faces the game.
    Place(rule->gameObject(), {0, 1 - edge}, {1, 1 - edge}, {0.5f, 0.5f}, {0, 0}, {0, 6});
    Label(go, "Text", "Stand-in banner: " + network.title(), 52, {0, 22}, kInk, true);
    Label(go, "Unit", unit.empty() ? std::string("no unit id") : "unit " + unit, 36, {0, -38}, kDim);
    // The strip lets touches through to what it covers.
    strip->setRaycastTarget(false);
    banner.strip = go;
    k.banners.push_back(banner);
    return banner.id;
}

// Ids start at 1, so 0 matches no banner; an unknown id is ignored as well.
void HideBanner(int id) {
    Kit& k = K();
    std::erase_if(k.banners, [id](Banner& b) {
        if (b.id != id) return false;
        if (engine::GameObject* go = b.strip.get()) engine::GameObject::Destroy(go);
        return true;
    });
}

// An ad already up keeps its count, but its next ScheduleTick reads the new value for the spacing,
// or ends the ad if it is 0 or less.
void SetShowSeconds(double seconds) {
    K().showSeconds = seconds;
}

double ShowSeconds() {
    return K().showSeconds;
}

void HoldShows(bool on) {
    Kit& k = K();
    k.hold = on;
    if (!k.shown) return;
    ShowCountdown(*k.shown);
    // The count goes on from the seconds that were left.
    if (!on) ScheduleTick(*k.shown);
}

// The oldest banner whose strip still exists wins; entries whose strip is gone are passed over.
std::optional<BannerPlace> ShownBanner() {
    for (const Banner& b : K().banners)
        if (b.strip.get()) return BannerPlace{b.top, b.height};
    return std::nullopt;
}

bool BannerShown() {
    for (const Banner& b : K().banners)
        if (b.strip.get()) return true;
    return false;
}

bool BannerAtTop() {
    for (const Banner& b : K().banners)
        if (b.strip.get()) return b.top;
    return false;
}

bool Showing() {
    return K().shown != nullptr;
}

std::string ShowingTitle() {
    return K().shown ? K().shown->network->title() : std::string();
}

// Unlike Canvas, this creates nothing when there is no canvas yet.
engine::GameObject* ScreenRoot() {
    return K().canvas.get();
}

// Goes through the button's own press, so it follows the player's path into EndShow; false means
// no close button was there.
bool PressClose() {
    OnScreen* s = K().shown.get();
    engine::Button* b = s ? s->close.get() : nullptr;
    if (!b) return false;
    b->Press();
    return true;
}

// Drops the state without running hooks or resuming the app. The values repeat Kit's defaults and
// must change with them; the next ad or banner makes a new canvas.
void ResetAll() {
    Kit& k = K();
    k.shown.reset();
    k.banners.clear();
    k.nextBanner = 1;
    k.showSeconds = 5;
    k.hold = false;
    k.canvas = {};
}

}  // namespace platform::adkit
