#pragma once
// The reward flight: a burst of small icons pops up around the fly layer, fades in and
// flies one after another to the matching counter. A full-screen mask blocks input
// while any flight runs. The flight only animates, except experience, which its counter
// grants one point per arriving icon. Cut short (pause, quit, the icons torn down), the
// rest arrives at once, so nothing won is lost.
#include <functional>

#include "engine/Math.h"
#include "engine/Seam.h"

namespace engine {
class Transform;
}

// What the flight reaches of the aquarium and the screens; app/ installs it at start.
struct FlyItemTargets {
    static constexpr const char* seamName = "FlyItemTargets";
    using Counter = std::function<void(int amount, float duration, bool isAD)>;
    std::function<engine::Transform*()> flyItemPart;  // origin of the burst, parent of the icons
    std::function<bool()> isGaming;                   // a card game runs: coins go to the game window
    Counter topCoinChangeAnim, gameCoinChangeAnim, expChangeAnim, foodChangeAnim;
    std::function<engine::Vec3()> topCoinPos, gameCoinPos, expPos, fishPos;
    std::function<bool()> feedButtonActive;
    std::function<void()> flyToFoodBtnComplete;
};
using FlyItemSeam = engine::Seam<FlyItemTargets>;

class FlyItem {
public:
    // Item codes the flight knows (the same numbers as eItemType).
    static constexpr int kCoin = 0, kExp = 1, kFishFood = 4;
    static constexpr const char* kIconPath = "UIPrefab/FlyItemPrefab/";
    static constexpr const char* kMultiplyEffect = "Effects/eff_prefab/effects_Multiply_fly";

    // Starts a flight and returns at once.
    static void FlyItemIcon(int itemType, int price, std::function<void()> complete, bool isAD);
    // Icons of a flight: coins thin out above 10 and again above 50, at most 60.
    static int IconCount(int itemType, int price, bool isAD);
    // Flights still running.
    static int ActiveFlights();
    // Ends every running flight at once, crediting what had not arrived.
    static void FinishAll();
    // Forgets every flight without calling anything (tests, between cases).
    static void ResetForTest();
};
