#pragma once
// Card motion over time: a pile's controller follows the finger during a drag, flies cards
// to their places and reports their arrival, and snaps a refused run back; the hint
// controller flies the see-through copies of a hint to their target and reports the end.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace SolitaireReefholm {

class CardBase;
class CardSlot;

// Two world positions closer than this (squared) are the same place.
bool IsClose(engine::Vec3 a, engine::Vec3 b);

class MoveCardCtrl {
public:
    enum class State { none = 0, normal_move = 1, smart_move = 2, reverse_move = 3, hint_move = 4 };
    using Callback = std::function<void(State)>;

    explicit MoveCardCtrl(CardSlot* slot) : sourceSlot(slot) {}

    std::vector<CardBase*> cardList;
    std::vector<engine::Vec3> movePosition;
    float hintSpeed = 0;
    float speedRate = 0.55f;
    int depth = 1000;
    engine::Vec3 moveDelta;
    State state = State::none;
    CardSlot* sourceSlot = nullptr;
    Callback finCallback;
    engine::GameObject* hintGo = nullptr;
    engine::Vec3 hintMovePosition;

    int Count() const { return static_cast<int>(cardList.size()); }
    // Takes the cards, lifting them above every other card in run order.
    void Set(const std::vector<CardBase*>& cards);
    void Clear();
    void SetState(State s) { state = s; }
    void Move(engine::Vec3 delta);
    // Flies cards to their places in the pile each lies in (the table already moved them).
    void SmartMove(const std::vector<CardBase*>& cards, Callback callback, float value, engine::Ease ease);
    void MoveCards(const std::vector<CardBase*>& cards, const std::vector<engine::Vec3>& positions,
                   Callback callback, float value, engine::Ease ease);
    void PutawayMove(const std::vector<CardBase*>& cards, Callback callback, float value, engine::Ease ease);
    // Snaps the held run back to its places.
    void ReverseMove(Callback callback);
    void OnUpdate();

    // Seconds a flight given value lasts with this controller.
    float FlightSeconds(float value) const { return 0.2f * value / speedRate; }

private:
    bool AllArrived() const;
};

class HintMoveCtrl {
public:
    enum class State { none = 0, delay = 1, show_frame = 2, hint_move = 3, hide_all = 4 };
    using Callback = std::function<void(State)>;

    std::vector<CardBase*> cardList;
    std::vector<engine::Vec3> movePosition;
    float speed = 0;
    int depth = 1000;
    engine::Vec3 moveDelta;
    State state = State::none;
    State delayState = State::none;
    CardSlot* sourceSlot = nullptr;
    Callback finCallback;
    engine::GameObject* hintGo = nullptr;
    engine::Vec3 hintMovePosition;
    int64_t tickCount = 0;

    void Set(const std::vector<CardBase*>& cards);
    void Clear();
    void Move(engine::Vec3 delta);
    void SetState(State s, int delay);
    bool IsProtect() const { return state == State::delay && delayState == State::hint_move; }
    // Now, in milliseconds of the local clock.
    static int64_t GetTickCount();
    void HintMove(const std::vector<CardBase*>& cards, engine::GameObject* hint, Callback callback);
    void OnUpdate();
};

}  // namespace SolitaireReefholm
