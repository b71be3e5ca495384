/*
 * Moves cards through two small state machines driven by repeated OnUpdate calls. MoveCardCtrl
 * starts a flight by asking each card to move itself; OnUpdate then compares positions with the
 * stored targets and, once they match, clears the controller and calls back. HintMoveCtrl steps
 * its cards itself, going from show_frame through a short delay to hint_move, then through a
 * longer one to hide_all, where it clears and calls back.
 */
#include "solitaire/MoveCardCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/TableServices.h"

namespace SolitaireReefholm {

using engine::Vec3;

bool IsClose(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 0.001f;
}

// --- MoveCardCtrl ---

void MoveCardCtrl::Set(const std::vector<CardBase*>& cards) {
    Clear();
    cardList = cards;
    // Held and flying cards draw above every resting card, in run order.
    for (CardBase* c : cardList) c->SetHighestDepth();
}

void MoveCardCtrl::Clear() {
    cardList.clear();
    movePosition.clear();
    state = State::none;
    hintSpeed = 0;
    finCallback = nullptr;
}

void MoveCardCtrl::Move(Vec3 delta) {
    if (!cardList.empty()) moveDelta += delta;
}

namespace {
// Where a card rests in the pile it lies in.
Vec3 PlaceOf(const CardBase* card) {
    return card->GetSourceSlot() ? card->GetSourceSlot()->PlaceOf(card) : card->GetPosition();
}
}  // namespace

void MoveCardCtrl::SmartMove(const std::vector<CardBase*>& cards, Callback callback, float value,
                             engine::Ease ease) {
    // Set must come first: it runs Clear, which would drop the callback and the targets stored
    // below.
    Set(cards);
    finCallback = std::move(callback);
    for (CardBase* c : cardList) {
        movePosition.push_back(PlaceOf(c));
        // A larger value makes a slower flight: by FlightSeconds, value 1 lasts 0.2 / 0.55, about
        // 0.36 s, and value 2 twice that. Value must not be zero.
        c->MoveTo(movePosition.back(), speedRate / value, ease, true);
    }
    state = State::smart_move;
}

void MoveCardCtrl::MoveCards(const std::vector<CardBase*>& cards, const std::vector<Vec3>& positions,
                             Callback callback, float value, engine::Ease ease) {
    // Uses Clear rather than Set, so nothing here raises the cards' depth. Cards beyond the end of
    // positions are not flown, and AllArrived ignores them.
    Clear();
    finCallback = std::move(callback);
    cardList = cards;
    movePosition = positions;
    for (size_t i = 0; i < cardList.size() && i < positions.size(); ++i)
        cardList[i]->MoveTo(positions[i], speedRate / value, ease, true);
    state = State::smart_move;
}

void MoveCardCtrl::PutawayMove(const std::vector<CardBase*>& cards, Callback callback, float value,
                               engine::Ease ease) {
    SmartMove(cards, std::move(callback), value, ease);
}

void MoveCardCtrl::ReverseMove(Callback callback) {
    // Works on the run already in cardList, so Set must have been called before, with no Clear
    // since.
    finCallback = std::move(callback);
    movePosition.clear();
    for (CardBase* c : cardList) {
        movePosition.push_back(PlaceOf(c));
        c->MoveTo(movePosition.back(), 0.8f, engine::Ease::OutCirc, true);
    }
    state = State::reverse_move;
}

bool MoveCardCtrl::AllArrived() const {
    // With nothing to compare there is no arrival, so an empty flight never calls back.
    if (cardList.empty() || movePosition.empty()) return false;
    for (size_t i = 0; i < cardList.size() && i < movePosition.size(); ++i)
        if (!IsClose(cardList[i]->GetPosition(), movePosition[i])) return false;
    return true;
}

void MoveCardCtrl::OnUpdate() {
    switch (state) {
        case State::normal_move:
            if (moveDelta.x != 0 || moveDelta.y != 0 || moveDelta.z != 0) {
                for (CardBase* c : cardList) c->transform()->setPosition(c->GetPosition() + moveDelta);
                moveDelta = {};
            }
            break;
        case State::smart_move:
        case State::reverse_move:
            if (AllArrived()) {
                // State and callback are taken out before Clear resets them, and the callback runs
                // last so that it can start a new flight on this controller without having it
                // wiped.
                const State done = state;
                Callback cb = std::move(finCallback);
                Clear();
                if (cb) cb(done);
            }
            break;
        case State::hint_move:
        case State::none:
            break;
    }
}

// --- HintMoveCtrl ---

void HintMoveCtrl::Set(const std::vector<CardBase*>& cards) {
    Clear();
    cardList = cards;
    for (size_t i = 0; i < cardList.size(); ++i) cardList[i]->SetHighestDepth();
}

void HintMoveCtrl::Clear() {
    cardList.clear();
    movePosition.clear();
    state = State::none;
    delayState = State::none;
    speed = 0;
}

void HintMoveCtrl::Move(Vec3 delta) {
    if (!cardList.empty()) moveDelta += delta;
}

void HintMoveCtrl::SetState(State s, int delay) {
    if (delay > 0) {
        state = State::delay;
        delayState = s;
        tickCount = GetTickCount() + delay;
    } else {
        state = s;
    }
}

int64_t HintMoveCtrl::GetTickCount() {
    return static_cast<int64_t>(engine::Time::unscaledTime() * 1000.0);
}

void HintMoveCtrl::HintMove(const std::vector<CardBase*>& cards, engine::GameObject* hint,
                            Callback callback) {
    PlayTableSound("UseHint");
    Set(cards);
    finCallback = std::move(callback);
    hintGo = hint;
    movePosition =
        sourceSlot ? sourceSlot->GetEmptyPosition(static_cast<int>(cards.size())) : std::vector<Vec3>{};
    if (!movePosition.empty()) {
        hintMovePosition = movePosition[0];
        // Aims the hint object at the middle of the run's height: targets at y 0, -1 and -2 put it
        // at -1.
        hintMovePosition.y -= std::fabs(movePosition.back().y - movePosition.front().y) / 2;
    }
    state = State::show_frame;
}

namespace {
Vec3 StepToward(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float len = d.Length();
    // Returns the target itself when it is within one step, so a card never overshoots and IsClose
    // holds at the end.
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}
}  // namespace

void HintMoveCtrl::OnUpdate() {
    if (state != State::none) engine::Engine::Get().RequestFrame();  // a hint plays frame by frame
    switch (state) {
        case State::delay:
            if (GetTickCount() >= tickCount) state = delayState;
            break;
        case State::show_frame:
            SetState(State::hint_move, 20);
            break;
        case State::hint_move: {
            if (cardList.empty() || movePosition.empty()) break;
            // Measured once per hint, 0 meaning not yet: about 2.34 times the first card's
            // distance per second, so its flight takes about 0.43 s however far it goes. At
            // distance 0 the step is 0 too, and StepToward still returns the target.
            if (speed == 0)
                speed = Vec3::Distance(cardList[0]->GetPosition(), movePosition[0]) * 300.0f / 128.0f;
            const float step = speed * engine::Time::deltaTime();
            bool all = true;
            for (size_t i = 0; i < cardList.size() && i < movePosition.size(); ++i) {
                const Vec3 next = StepToward(cardList[i]->GetPosition(), movePosition[i], step);
                cardList[i]->transform()->setPosition(next);
                if (!IsClose(next, movePosition[i])) all = false;
            }
            if (hintGo)
                hintGo->transform()->setPosition(
                    StepToward(hintGo->transform()->position(), hintMovePosition, step));
            if (all) SetState(State::hide_all, 500);
            break;
        }
        case State::hide_all: {
            // Clear leaves finCallback in place, so it is copied; the copy stays valid if the
            // callback starts a new hint and replaces it.
            Callback cb = finCallback;
            Clear();
            if (cb) cb(State::hint_move);
            break;
        }
        case State::none:
            break;
    }
}

}  // namespace SolitaireReefholm
