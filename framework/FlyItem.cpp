/*
 * Sends a burst of icons from a fly layer to a counter and credits the amount as they land.
 * FlyItemIcon builds a Flight, blocks input with a mask and starts Launch, which creates the icons
 * one by one and then watches them. Each icon's tween ends in Arrive, and the last arrival closes
 * the flight and runs the completions. Pause, quit, a missing layer or a lost icon lead to
 * FinishNow, which makes the remaining arrivals happen at once. Flights may overlap; they share
 * one list and one count of mask users.
 */
#include "framework/FlyItem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/Helper.h"
#include "framework/ViewManager.h"

namespace {

// Half of it is an icon's move to its counter, after its 0.5 s fade-in.
constexpr float maxTimer = 1;

// State of one burst. goList and sequences run in parallel, one entry per launched icon, and index
// is the next icon to arrive. Arrivals are only counted, not matched to an icon, which works
// because icons start in order and each takes the same time.
struct Flight {
    int itemType = 0;
    int price = 0;
    bool isAD = false;
    std::function<void()> complete;
    std::function<void()> foodComplete;  // the feed button's own closing, beside the caller's
    int num = 0;
    FlyItemTargets::Counter action;
    engine::Handle<engine::GameObject> touchMask;
    std::vector<engine::Handle<ViewNormal>> goList;
    std::vector<engine::Tween> sequences;
    int index = 0;
    bool finished = false;
    engine::ListenerToken pauseToken, quitToken;
};

std::vector<std::shared_ptr<Flight>>& Flights() {
    static std::vector<std::shared_ptr<Flight>> flights;
    return flights;
}

// Number of flights that need input blocked. FlyItemIcon adds one and EndFlight takes it away; the
// mask may go only at 0.
int& MaskUsers() {
    static int users = 0;
    return users;
}

void EndFlight(const std::shared_ptr<Flight>& f) {
    f->finished = true;
    f->pauseToken.Reset();
    f->quitToken.Reset();
    std::erase(Flights(), f);
    if (--MaskUsers() > 0) return;  // another flight still needs input blocked
    MaskUsers() = 0;
    if (engine::GameObject* mask = f->touchMask.get()) {
        engine::TimedTasks::Delay(
            0.5,
            [mask = f->touchMask] {
                // Counted again after the delay, since a new flight may have started in that half
                // second and still need the mask.
                if (MaskUsers() == 0)
                    if (engine::GameObject* m = mask.get()) m->SetActive(false);
            },
            {}, mask);
    }
}

void ReleaseIcon(const std::shared_ptr<Flight>& f, int i) {
    // An early finish also counts icons that were never created: with 10 planned and 3 launched,
    // arrivals 3 to 9 have no view to release.
    if (i >= static_cast<int>(f->goList.size())) return;
    if (ViewNormal* view = f->goList[i].get())
        if (auto* views = ViewManager::Instance()) views->ReleaseView(view, false);
}

// One icon arrives: the counter starts with the first, the completion runs with the last,
// and each experience icon grants its point.
void Arrive(const std::shared_ptr<Flight>& f) {
    if (f->finished) return;
    const int i = f->index;
    // The whole price goes to the counter once, with the first icon, over a time that grows with
    // the burst: 10 icons give 0.4 s.
    if (i == 0 && f->itemType != FlyItem::kExp && f->action)
        f->action(f->price, f->num * 0.02f + 0.2f, f->isAD);
    const bool last = i + 1 >= f->num;
    // One point per icon adds up to the price, because IconCount gives one icon per point for this
    // type.
    if (f->itemType == FlyItem::kExp && f->action) f->action(1, f->num * 0.02f, false);
    ReleaseIcon(f, i);
    f->index += 1;
    if (last) {
        // Moved out and run only after EndFlight, so the flight is already off the list when a
        // completion starts another one.
        auto complete = std::move(f->complete);
        auto foodComplete = std::move(f->foodComplete);
        EndFlight(f);
        if (foodComplete) foodComplete();
        if (complete) complete();
    }
}

// Everything not yet arrived arrives now.
void FinishNow(const std::shared_ptr<Flight>& f) {
    if (f->finished) return;
    // Stops the tweens first, so none can complete later. With 10 planned, 3 launched and 1
    // arrived, this kills two, and the loop below then runs Arrive nine times.
    for (size_t i = static_cast<size_t>(f->index); i < f->sequences.size(); ++i) f->sequences[i].Kill();
    while (!f->finished) Arrive(f);
}

// Parameters are taken by value because the coroutine outlives the call; its own pointer keeps the
// flight alive between frames.
engine::Task<> Launch(std::shared_ptr<Flight> f, engine::Handle<engine::GameObject> part,
                      std::string iconPath, engine::Vec3 to) {
    for (int i = 0; i < f->num && !f->finished; ++i) {
        // Looked up again for each icon, since the layer or the view manager may have gone during
        // the wait.
        engine::GameObject* parent = part.get();
        ViewManager* views = ViewManager::Instance();
        ViewNormal* view = parent && views ? views->CreateView(iconPath) : nullptr;
        if (!view) break;  // the fly layer is gone: the rest arrives at once below
        view->gameObject()->SetParent(parent, false);
        f->goList.emplace_back(view);
        const float fi = static_cast<float>(i);
        const engine::Vec3 base = parent->transform()->position();
        // The scatter widens with the icon's number: for i = 10, x runs from -85 to 90 and y from
        // -53.5 to 53.5.
        const engine::Vec3 offset{engine::Random::Range(-(0.5f * fi + 80), fi + 80),
                                  engine::Random::Range(-(50 + 0.35f * fi), 50 + 0.35f * fi), 0};
        engine::SpriteRenderer* sprite = nullptr;
        if (engine::GameObject* visual = view->visualGO())
            if (engine::GameObject* first = visual->child(0))
                sprite = first->GetComponent<engine::SpriteRenderer>();
        if (sprite) sprite->setColor({1, 1, 1, 0});
        view->transform()->setLocalScale({0, 0, 0});
        engine::Tweens::Scale(view->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        view->transform()->setPosition(i == 0 ? base : base + offset);
        engine::Sequence seq = engine::Sequence::Create();
        if (sprite) {
            seq.Append(engine::Fade(sprite, 1.0f, 0.5f));
        } else {
            // Takes as long as the fade would, so an icon without a sprite still lands in launch
            // order.
            seq.AppendInterval(0.5f);
        }
        // The first and last icons use the default InBack and the others pass 1.0; the duration is
        // the same for all.
        const bool edge = i == 0 || i == f->num - 1;
        engine::Tween move = engine::Tweens::Move(view->transform(), to, maxTimer * 0.5f);
        if (edge)
            move.SetEase(engine::Ease::InBack);
        else
            move.SetEase(engine::Ease::InBack, 1.0f);
        seq.Append(move);
        seq.SetTarget(view);
        // The flight owns its sequences, so a strong pointer in the callback would form a cycle
        // and keep the flight alive.
        std::weak_ptr<Flight> weak = f;
        seq.OnComplete([weak] {
            if (auto flight = weak.lock()) Arrive(flight);
        });
        f->sequences.push_back(seq);
        co_await engine::WaitSeconds(0.01);
    }
    // Watch the icons still flying: one torn down (its view or its tween gone) ends the
    // flight at once, with everything credited.
    while (!f->finished) {
        // Fewer sequences than planned means the loop above broke off early, and the missing icons
        // would never arrive by themselves.
        bool broken = static_cast<int>(f->sequences.size()) < f->num;
        // Starts at index because icons that have arrived are already released and would look
        // broken.
        for (size_t i = static_cast<size_t>(f->index); i < f->sequences.size() && !broken; ++i)
            broken = !f->sequences[i].IsActive() || !f->goList[i];
        if (broken) {
            FinishNow(f);
            break;
        }
        co_await engine::NextFrame();
    }
}

// A counter of the flight, reached through the seam when the icons arrive.
template <auto Counter>
FlyItemTargets::Counter CounterOf() {
    return [](int amount, float duration, bool isAD) { FlyItemSeam::Call<Counter>(amount, duration, isAD); };
}

}  // namespace

// Only coins are thinned out; other types get one icon per unit, without a cap. For a price of 110
// the count is 10 + 100 / 5 = 30; isAD doubles it to 60, which shrinks to 50 + 10 / 5 = 52. The
// final limit is 60.
int FlyItem::IconCount(int itemType, int price, bool isAD) {
    if (itemType != kCoin) return price;
    int num = price <= 10 ? price : 10 + (price - 10) / 5;
    if (isAD) num *= 2;
    if (num > 50) num = 50 + (num - 50) / 5;
    return std::min(num, 60);
}

int FlyItem::ActiveFlights() {
    return static_cast<int>(Flights().size());
}

void FlyItem::FinishAll() {
    // Works on a copy, because finishing a flight erases it from the shared list.
    auto flights = Flights();
    for (auto& f : flights) FinishNow(f);
}

// Drops the flights without crediting or running completions. Setting finished makes a Launch
// still waiting stop at its next check.
void FlyItem::ResetForTest() {
    for (auto& f : Flights()) {
        f->finished = true;
        f->pauseToken.Reset();
        f->quitToken.Reset();
    }
    Flights().clear();
    MaskUsers() = 0;
}

void FlyItem::FlyItemIcon(int itemType, int price, std::function<void()> complete, bool isAD) {
    auto f = std::make_shared<Flight>();
    f->itemType = itemType;
    f->price = price;
    f->isAD = isAD;
    f->complete = std::move(complete);
    f->num = IconCount(itemType, price, isAD);
    using T = FlyItemTargets;
    engine::Transform* partTrans = FlyItemSeam::Call<&T::flyItemPart>();
    engine::GameObject* part = partTrans ? partTrans->gameObject() : nullptr;

    std::string icon;
    engine::Vec3 to{};
    if (itemType == kCoin) {
        icon = "CoinItem";
        // Asked once, so the icons fly to the same counter that gets the credit even if the answer
        // changes meanwhile.
        const bool gaming = FlyItemSeam::Call<&T::isGaming>();
        f->action = gaming ? CounterOf<&T::gameCoinChangeAnim>() : CounterOf<&T::topCoinChangeAnim>();
        to = gaming ? FlyItemSeam::Call<&T::gameCoinPos>() : FlyItemSeam::Call<&T::topCoinPos>();
    } else if (itemType == kExp) {
        icon = "ExpItem";
        f->action = CounterOf<&T::expChangeAnim>();
        to = FlyItemSeam::Call<&T::expPos>();
    } else if (itemType == kFishFood) {
        icon = "FoodItem";
        f->action = CounterOf<&T::foodChangeAnim>();
        to = FlyItemSeam::Call<&T::fishPos>();
        // The feed button closes its own animation too; the caller's completion still runs.
        if (!FlyItemSeam::Call<&T::feedButtonActive>())
            f->foodComplete = [] { FlyItemSeam::Call<&T::flyToFoodBtnComplete>(); };
    }
    if (f->num <= 0) {
        // Nothing to fly: done at once, and input never blocked.
        if (f->foodComplete) f->foodComplete();
        if (f->complete) f->complete();
        return;
    }
    // From here the flight has to end through EndFlight, which undoes both this entry and the
    // count below.
    Flights().push_back(f);
    ++MaskUsers();
    if (part)
        if (engine::GameObject* mask = part->FindChild("TouchMask")) {
            f->touchMask = mask;
            mask->SetActive(true);
        }
    std::weak_ptr<Flight> weak = f;
    // Only going into pause finishes the flight; the notice for resuming is ignored.
    f->pauseToken = engine::Application::pauseNotice().Add([weak](bool paused) {
        if (auto flight = weak.lock(); flight && paused) FinishNow(flight);
    });
    f->quitToken = engine::Application::quittingNotice().Add([weak] {
        if (auto flight = weak.lock()) FinishNow(flight);
    });
    // With no layer to fly in, the amount is credited at once. This comes after the registration
    // above, so that EndFlight has an entry and a count to take back.
    if (!part) {
        FinishNow(f);
        return;
    }
    // Decoration only: it is released after 3 s by itself, and the flight goes on without it if it
    // cannot be created.
    if (isAD)
        if (auto* views = ViewManager::Instance())
            if (ViewNormal* effect = views->CreateView(kMultiplyEffect)) {
                effect->gameObject()->SetParent(part, false);
                effect->transform()->setLocalScale(engine::Vec3::One());
                effect->transform()->setLocalPosition({250, 120, -300});
                effect->ReleaseLater(3);
            }
    engine::TimedTasks::Run(Launch(f, part, std::string(kIconPath) + icon, to));
}
