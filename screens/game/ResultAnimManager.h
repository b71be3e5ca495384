#pragma once
// The win celebration: the 52 cards leave the table one after another onto a closed path of
// points, race round it, slow down together, fade out one by one, and then, after the
// interstitial step, the result window opens.
//
// ResultAnimManager keeps the card index (launch order) and the timings; a celebration is a
// Thing (SolitaireResultAnimBase: the path's template and the hand-over; ResultAnimHeart: the
// card run). Everything a celebration starts (its run, the cards' hops and fades) is bound to
// its scene object and ends with it, so a celebration torn down early leaves no card moving.
#include <any>
#include <map>
#include <memory>
#include <vector>

#include "aquarium/Thing.h"
#include "data/MiscInfo.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

namespace engine {
class Transform;
}
namespace SolitaireReefholm {
class CardBase;
}

class ResultAnimManager : public Singleton<ResultAnimManager> {
public:
    using Card = SolitaireReefholm::CardBase;
    float flyToPosTimer = 0.2f;
    float flyToPosGapTimer = 0.075f;
    float rotateTimer = 1.0f;
    float rotateMulTimer = 0.75f;
    float cardFadeTimer = 0.4f;
    float cardFadeGapTimer = 0.03f;
    // Launch rank by suit (spade, heart, club, diamond); the higher goes first.
    int sortArr[4] = {0, 2, 3, 1};

    // Builds the card index from the play controller's deck, sorted in launch order.
    engine::Task<bool> Init() override;
    // True when a goes before b: suit rank first, then the higher card.
    bool SortList(const Card* a, const Card* b) const;
    // Hides the game window's strips and starts a celebration; returns at once.
    void PlayResultAnim();
    // Developer key G: the cards on four piles by suit at y 920, then the celebration.
    engine::Task<> TestSetCardPos();

    // The index in launch order (key rank + suit x 13).
    const std::vector<std::pair<int, Card*>>& CardDict() const { return mCardDict; }
    engine::Transform* CardsTrans() const { return mCardsTrans; }

private:
    std::vector<std::pair<int, Card*>> mCardDict;
    engine::Transform* mCardsTrans = nullptr;
};

class SolitaireResultAnimBase : public Thing {
public:
    static constexpr const char* kPathFolder = "Solitaire/PathEditorData/PathPrefabs/";
    ThingType type() const override { return ThingType::behavior; }
    void Update(float) override {}
    void OnDestroy() override;
    // Chooses the path by the levels started, loads it and places the celebration; true.
    virtual engine::Task<bool> Init(const ResultAnimationInfo* info, std::any extParam);
    engine::Task<bool> InitVisual();
    // Hides the game windows and, after the interstitial step, opens the result window.
    void DOComplete();
    static engine::Task<> CreateInstance(const ResultAnimationInfo* info);

    const ResultAnimationInfo* info() const { return mInfo; }
    // The path row a celebration takes after this many distinct levels started (1 to 3 in
    // turn, then r, a draw from 1 to 3).
    static int PathIdFor(int roundOrder, int r);

protected:
    const ResultAnimationInfo* mInfo = nullptr;
    std::vector<std::pair<int, ResultAnimManager::Card*>> mCardDict;
    engine::Transform* CardsTrans = nullptr;
};

class ResultAnimHeart : public SolitaireResultAnimBase {
public:
    static constexpr int kPoints = 52;
    void OnDestroy() override;
    engine::Task<bool> Init(const ResultAnimationInfo* info, std::any extParam) override;
    engine::Task<> StartAnim();
    void MoveToNextPos(engine::Transform* trans, int id, float timer);

    engine::Vec3 mTargetPosArr[kPoints]{};
    std::map<int, int> mCardPosDict;
    int mCurPos = 0;
    float mFlyGapTimer = 1;
    bool mStartMul = false;

private:
    // Stops every tween on the cards where it is.
    void StopCards();
    // A deal dealt meanwhile takes the cards back: the celebration ends.
    engine::ListenerToken mDealToken;
};
