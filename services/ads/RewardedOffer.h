#pragma once
// The one way a window offers a rewarded video. The reward comes seconds later, after the
// window may have closed, so the offer owns the whole of it: it asks the SDK, waits for the
// finished report of that show, pays once in one save with the offer's counter, sends the
// analytics, and only then tells the window, if it still exists.
#include <functional>
#include <string>
#include <vector>

#include "data/AdsMethodData.h"
#include "data/TwAdData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace KelvaraGame {

class RewardedOffer {
public:
    using Counter = AdsMethodData::TwAdData AdsMethodData::*;

    struct Offer {
        // GameController::AdSituation while the video plays; empty leaves it as it is.
        std::string situation;
        // The counter whose num counts the watched video; none for an offer without one.
        Counter counter = nullptr;
        // Coins the video pays, and their analytics reason.
        int coins = 0;
        std::string coinReason;
        // What else the video pays (a doubled claim, the wand), inside the same save; false
        // when nothing is left to pay (the claim was collected meanwhile): then nothing is
        // paid or counted at all.
        std::function<bool()> pay;
        // The window that asked; told runs after the payment only while it still exists.
        engine::Handle<engine::Component> window;
        std::function<void()> told;
    };

    // Whether a button shows its video offer now: the video can start, and when a schedule
    // is given, today's schedule offers it on this counter.
    static bool CanStart();
    static bool CanOffer(const std::vector<TwAdData>& schedule, AdsMethodData::TwAdData& counter);
    // Asks for the video; false when no show started (the caller shows its "no video" tip).
    static bool Show(Offer offer);

private:
    static void Pay(const Offer& offer);
};

}  // namespace KelvaraGame
