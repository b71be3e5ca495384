/*
 * Keeps the piles on the table in step with the game model and turns taps, drags and undos into
 * moves. The model in the controller changes first; then ShowPile rebuilds a pile's cardStack from
 * it, and the cards either fly through a MoveCardCtrl or are placed by a deferred Refresh. A move
 * runs from the source pile, through MoveRule, which finds a legal target, to the target pile,
 * which receives the cards. Subclasses change the layout, the touchable cards and the follow-up of
 * a move for the stock, the waste, the sites and the columns. MoveRule::Init must run before any
 * of this, since it creates and initialises the piles the others look up.
 */
#include "solitaire/CardSlot.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "solitaire/CardBase.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::Vec3;
using KelvaraGame::EventDefine;

namespace {

constexpr engine::Ease kFlightEase = engine::Ease::OutCirc;

void Broadcast(const char* message) {
    Messenger::Broadcast(message);
}

// A lifted run rests at its places (a card still in flight lands at once) before the touch
// is judged.
void Settle(const std::vector<CardBase*>& run) {
    for (CardBase* c : run) {
        c->SetIdle();
        c->SetPosition(c->GetSourceSlot() ? c->GetSourceSlot()->PlaceOf(c) : c->myPosition);
    }
}

// The cards of a pile as the layout reads them.
std::vector<CardModel> Faces(const std::vector<CardBase*>& cards) {
    std::vector<CardModel> out;
    out.reserve(cards.size());
    for (const CardBase* c : cards) out.push_back(c->ToCardData());
    return out;
}

}  // namespace

// --- creating piles ---

GameObject* CardSlot::Create(Type type) {
    // The names are indexed by the value of Type, so their order must match the enum; a value
    // outside 0 to 4 gives null.
    static const char* kNames[] = {"CardSlot", "CardDeck", "CardDraw", "CardSite", "CardAnchor"};
    const int t = static_cast<int>(type);
    if (t < 0 || t > 4) return nullptr;
    GameObject* go = GameObject::Create(kNames[t]);
    // The pile's outline lies under its cards; only the stock's takes touches (to recycle).
    GameObject* outline = GameObject::Create("Outline", go);
    auto* rt = outline->AddComponent<engine::RectTransform>();
    rt->setSizeDelta({CardBase::width, CardBase::height});
    auto* img = outline->AddComponent<engine::Image>();
    const char* sprite = type == Type::deck   ? "Card-Deck-Slot"
                         : type == Type::site ? "Card-Site-Slot"
                                              : "Card-Slot";
    img->setSprite(type == Type::empty ? nullptr : CardBase::GetSprite(sprite));
    // An outline without a sprite is drawn as a faint white card at 0.15, except for the empty
    // pile, which stays invisible.
    if (!img->sprite()) img->setColor({1, 1, 1, type == Type::empty ? 0.0f : 0.15f});
    img->setRaycastTarget(type == Type::deck);
    switch (type) {
        case Type::empty:
            go->AddComponent<CardSlot>();
            break;
        case Type::deck:
            go->AddComponent<CardDeck>();
            break;
        case Type::draw:
            go->AddComponent<CardDraw>();
            break;
        case Type::site:
            go->AddComponent<CardSite>();
            break;
        case Type::anchor:
            go->AddComponent<CardAnchor>();
            break;
    }
    return go;
}

// --- CardSlot ---

void CardSlot::Init(GamePlayControl* ctrl, int index) {
    type = TableModel::PileKey(index);
    placeCardSound = dropCardSound = "PlaceCard";
    gameCtrl = ctrl;
    // In a CardSlot, anchorIndex is the index of this pile in the model, whatever its type. In
    // MoveRule the same name is the index of the first column.
    anchorIndex = index;
    moveCtrl = std::make_unique<MoveCardCtrl>(this);
}

// Returns the model's own list, which can be ahead of cardStack between a move in the model and
// the next ShowPile. A pile without a controller reads as empty, so ShowPile never reaches
// gameCtrl in that case.
const std::vector<CardModel>& CardSlot::Cards() const {
    static const std::vector<CardModel> none;
    return gameCtrl ? gameCtrl->model.piles[anchorIndex] : none;
}

// Rebuilds cardStack from the model and makes this pile the owner of each card in it. Only cards
// whose side differs from the model are turned, so a turn already begun to the right side isn't
// restarted. Nothing is moved here: the caller must start a flight or ask for a refresh.
void CardSlot::ShowPile(int ani) {
    const std::vector<CardModel>& cards = Cards();
    cardStack.clear();
    for (const CardModel& m : cards) {
        CardBase* c = gameCtrl->CardOf(m);
        if (!c) continue;
        c->SetSlot(this);
        if (c->flip != m.flip) c->Flip(m.flip, ani);
        c->clickable = false;
        cardStack.push_back(c);
    }
    // Only the top card takes touches; a column's face-up cards all do (CardAnchor).
    if (CardBase* top = GetTopCard()) top->clickable = true;
}

std::string CardSlot::ToJsonString() const {
    return gameCtrl ? gameCtrl->model.PileToJsonString(anchorIndex) : std::string();
}

void CardSlot::SetParent(GameObject* parent) {
    gameObject()->SetParent(parent, false);
    transform()->setLocalScale(Vec3::One());
    transform()->setLocalPosition({});
    SetRefresh();
}

// Changes only the table's list; the next ShowPile rebuilds it from the model. Each card is
// inserted at the same index, so several cards inserted in the middle end up reversed: adding A
// and B at 0 gives B, A. An index that is negative or past the end appends them in order.
void CardSlot::AddCards(const std::vector<CardBase*>& cards, int index) {
    for (CardBase* c : cards) {
        c->SetSlot(this);
        if (index < 0 || index >= Count())
            cardStack.push_back(c);
        else
            cardStack.insert(cardStack.begin() + index, c);
    }
}

void CardSlot::Refresh() {
    const std::vector<Vec3> places = CardPlaces();
    for (int i = 0; i < Count(); ++i) {
        CardBase* c = cardStack[i];
        // A card under the finger is left alone, otherwise a refresh during a drag would pull it
        // back to the pile.
        if (Held(c)) continue;
        c->SetPosition(places[i]);
        c->SetIdle();
        c->SetDepth(i + baseDepth);
    }
}

CardBase* CardSlot::GetTopCard() const {
    return cardStack.empty() ? nullptr : cardStack.back();
}

void CardSlot::OnDenySmartMove(const std::vector<CardBase*>& cards) {
    PlayTableSound("CardErro");
    for (CardBase* c : cards) c->ShakeCard();
}

// Runs on the pile that gets the cards back, after the model has already been restored. Cards are
// turned down at once where the move asks for it, and ShowPile then corrects any side that still
// differs from the model.
void CardSlot::OnReverseMove(std::vector<CardBase*> cards, bool, int, bool cardFlip) {
    if (!cardFlip)
        for (CardBase* c : cards) c->Flip(false, 0);
    // A card the move had turned up turns face down again.
    ShowPile(1);
    moveCtrl->SmartMove(cards, nullptr, 0.65f, kFlightEase);
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

// Called on the pile that holds the moved cards now. The count is checked before the model is
// asked, because the model's ReverseMove changes it when it succeeds.
void CardSlot::ReverseMove(const Move& move) {
    if (move.count < 0 || move.count > Count() || !gameCtrl || !gameCtrl->model.ReverseMove(move)) {
        // The table and the history disagree; taking back part of a move would scramble it.
        engine::Log::Error("undo refused, the pile no longer holds the move: " + move.ToString());
        return;
    }
    // cardStack still shows the table before the undo, so its last cards are the ones to send
    // back. With A, B, C, D and a count of 2 these are C, D, or D, C for a reversed move. ShowPile
    // must come after this, since it drops them from the list.
    std::vector<CardBase*> cards(cardStack.end() - move.count, cardStack.end());
    if (move.reverse) std::reverse(cards.begin(), cards.end());
    ShowPile();
    if (CardSlot* from = MoveRule::Instance().Get(move.from))
        from->OnReverseMove(cards, move.flip, move.stackIndex, move.cardFlip);
}

// Runs on the target pile after the model has changed. ShowPile takes the cards into this pile
// before they fly, so the mover works with their new owner. The callback runs when the mover
// reports the end, whatever state it reports.
void CardSlot::SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) {
    float value = 0.65f;
    if (source && source->anchorIndex == deckIndex) {
        Broadcast(EventDefine::CARD_DRAWED);
        value = 0.6f;
    } else if (source && IsSite(source->anchorIndex)) {
        Broadcast(EventDefine::CARD_MOVE_FROM_SITE);
    }
    ShowPile();
    moveCtrl->SmartMove(
        cards,
        [cb = std::move(onMoveComplete)](MoveCardCtrl::State) {
            if (cb) cb();
        },
        value, kFlightEase);
}

void CardSlot::ShowAfterMoveTo(const Move& m) {
    // The move may have uncovered a face-down card that the model has turned up; ShowPile with 1
    // plays that turn.
    ShowPile(1);
    if (m.flip && IsAnchor(anchorIndex)) TableAnalytics("SendFunnelNewPlayerEvent", "level1_cardflip_{0}");
}

// Needs a run that is not empty and a legal target, which TestSmartMove has checked. The source
// pile is shown before the target takes the cards, and the score floats over the lowest card only
// once the flight is over.
void CardSlot::OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target) {
    const Move m = gameCtrl->PlayRun(anchorIndex, static_cast<int>(cards.size()), target->anchorIndex);
    ShowAfterMoveTo(m);
    CardBase* lowest = cards.front();
    const int score = m.score;
    target->SmartMove(cards, this, [lowest, score] {
        if (score != 0) lowest->ShowScore(score);
    });
}

bool CardSlot::OnTapCard(CardBase* card) {
    if (!card->flip) return false;
    // The run is only read here; the cards leave cardStack when ShowPile follows the model's move.
    std::vector<CardBase*> run = PopTapCards(card, false);
    Settle(run);
    if (run.empty()) return false;
    CardSlot* target = nullptr;
    if (MoveRule::Instance().TestSmartMove(run, this, target)) {
        OnPrepareSmartMove(run, target);
        PlayTableSound(placeCardSound);
        // Points are checked only while the game isn't won yet.
        if (gameCtrl && !gameCtrl->CheckGameWin()) gameCtrl->CheckGamePoint();
    } else {
        OnDenySmartMove(run);
    }
    return false;
}

void CardSlot::OnDragCard(CardBase* card) {
    if (!card->Dragable()) return;
    std::vector<CardBase*> run = PopTapCards(card, false);
    // Only a run the table lets be picked up follows the finger.
    if (run.empty() || !gameCtrl || !gameCtrl->model.CanLift(anchorIndex, static_cast<int>(run.size())))
        return;
    Settle(run);
    moveCtrl->Set(run);
    moveCtrl->SetState(MoveCardCtrl::State::normal_move);
    // Set after Settle, which puts the whole run back to ide and clears its highlights. Only the
    // card that was grabbed enters drag, and its OnDrag and OnEndDrag carry the rest of the run.
    card->state = CardBase::State::drag;
    for (CardBase* c : run) c->SetHighlight(true);
}

void CardSlot::OnDraging(CardBase*, engine::Vec2 delta) {
    moveCtrl->Move(Vec3{delta.x, delta.y, 0});
}

// The model already has the cards in this pile, so ShowPile picks them up, and the refresh places
// them without a flight.
void CardSlot::DropCard(const std::vector<CardBase*>&) {
    ShowPile();
    SetRefresh();
}

bool CardSlot::OnDropCard(CardBase* card) {
    engine::Log::Debug("OnDropCard card = " + card->ToString());
    // The last pending step of the drag lands before the drop is judged.
    moveCtrl->OnUpdate();
    // A copy is used because the mover is told to reverse or clear its own list further down.
    std::vector<CardBase*> held = moveCtrl->cardList;
    for (CardBase* c : held) c->SetIdle();
    if (held.empty()) return false;
    const int n = static_cast<int>(held.size());
    // The held run must still be this pile's top on the table (an undo may have come between).
    const bool onTop = n <= Count() && std::equal(held.begin(), held.end(), cardStack.end() - n);
    CardSlot* target = nullptr;
    if (!onTop || !MoveRule::Instance().Release(held, target)) {
        moveCtrl->ReverseMove(nullptr);
        return false;
    }
    const Move m = gameCtrl->PlayRun(anchorIndex, n, target->anchorIndex);
    target->DropCard(held);
    ShowAfterMoveTo(m);
    if (!IsSite(target->anchorIndex)) PlayTableSound(dropCardSound);
    if (m.score != 0) held.front()->ShowScore(m.score);
    // The mover lets go of the run before the closing refresh, so no card of this pile counts as
    // held any more.
    moveCtrl->Clear();
    if (gameCtrl && !gameCtrl->CheckGameWin()) gameCtrl->CheckGamePoint();
    SetRefresh();
    return true;
}

// Measures from the top card, or from the pile itself when it is empty, in the pile's own units.
bool CardSlot::IsOverlap(const CardBase* card) const {
    const CardBase* top = GetTopCard();
    const Vec3 d = LayoutDelta(top ? top->GetPosition() : GetPosition(), card->GetPosition());
    return OverTopCard(d.x, d.y);
}

bool CardSlot::IsNearLanding(const CardBase* card, int count) const {
    const std::vector<Vec3> places = GetEmptyPosition(count);
    if (places.empty()) return false;
    const Vec3 d = LayoutDelta(places.front(), card->GetPosition());
    return NearLanding(d.x, d.y);
}

bool CardSlot::CanDropCard(const CardBase* card) const {
    return gameCtrl && gameCtrl->model.CanDropCard(anchorIndex, card->ToCardData());
}

std::vector<Vec3> CardSlot::CardPlaces() const {
    return std::vector<Vec3>(cardStack.size(), GetPosition());
}

// A card that isn't in this pile gets the pile's own position.
Vec3 CardSlot::PlaceOf(const CardBase* card) const {
    auto it = std::find(cardStack.begin(), cardStack.end(), card);
    if (it == cardStack.end()) return GetPosition();
    return CardPlaces()[static_cast<size_t>(it - cardStack.begin())];
}

// Gives the places the next num cards would take: with three cards in the pile, the first lies
// three flipCardSpace steps below the pile's position.
std::vector<Vec3> CardSlot::GetEmptyPosition(int num) const {
    std::vector<Vec3> out;
    for (int i = 0; i < num; ++i)
        out.push_back(Offset({0, -flipCardSpace * static_cast<float>(Count() + i), 0}));
    return out;
}

// Takes the card and everything after it: tapping C in A, B, C, D gives C, D. The result is empty
// if the card isn't in this pile, so callers must check before using front.
std::vector<CardBase*> CardSlot::PopTapCards(CardBase* card, bool removeCard) {
    auto it = std::find(cardStack.begin(), cardStack.end(), card);
    if (it == cardStack.end()) return {};
    std::vector<CardBase*> run(it, cardStack.end());
    if (removeCard) cardStack.erase(it, cardStack.end());
    return run;
}

Vec3 CardSlot::GetPosition() const {
    return transform()->position();
}

void CardSlot::LateUpdate() {
    if (needRefresh) {
        // Cleared before the layout, so a refresh asked for while it runs is kept for the next
        // frame.
        needRefresh = false;
        Refresh();
    }
    if (moveCtrl) moveCtrl->OnUpdate();
}

// Only a run being dragged counts as held. A card in an automatic flight doesn't, so a Refresh
// during the flight puts it in its place at once.
bool CardSlot::Held(const CardBase* card) const {
    if (!moveCtrl || moveCtrl->state != MoveCardCtrl::State::normal_move) return false;
    const auto& held = moveCtrl->cardList;
    return std::find(held.begin(), held.end(), card) != held.end();
}

Vec3 CardSlot::Offset(Vec3 delta) const {
    return MoveRule::OffsetPosition(gameObject(), delta);
}

Vec3 CardSlot::LayoutDelta(Vec3 a, Vec3 b) const {
    // The pile's own space is the layout's, whatever scale the table is drawn at.
    return transform()->InverseTransformPoint(b) - transform()->InverseTransformPoint(a);
}

// --- CardAnchor ---

void CardAnchor::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
}

void CardAnchor::ShowPile(int ani) {
    CardSlot::ShowPile(ani);
    // The base left only the top card touchable; in a column a run can be lifted from any face-up
    // card.
    for (CardBase* c : cardStack) c->clickable = c->flip;
}

void CardAnchor::Refresh() {
    const std::vector<Vec3> places = CardPlaces();
    for (int i = 0; i < Count(); ++i) {
        CardBase* c = cardStack[i];
        if (Held(c)) continue;
        // Unlike the base layout, this leaves the card's state alone, so a card still turning
        // stays in flip until its turn ends.
        c->SetPosition(places[i]);
        c->SetDepth(i);
        if (c->flip) c->clickable = true;
    }
}

// Turns the card on the table only. The model isn't changed, so a later ShowPile turns it back if
// the model disagrees.
void CardAnchor::FlipTopCard(bool f) {
    CardBase* top = GetTopCard();
    if (!top || top->flip == f) return;
    top->Flip(f, 1);
    top->clickable = f;
}

// Must give one place for each card, since Refresh and PlaceOf index the result by the position in
// cardStack.
std::vector<Vec3> CardAnchor::CardPlaces() const {
    std::vector<Vec3> out;
    for (float dy : ColumnCardOffsets(Faces(cardStack))) out.push_back(Offset({0, dy, 0}));
    return out;
}

std::vector<Vec3> CardAnchor::GetEmptyPosition(int num) const {
    std::vector<Vec3> out;
    for (float dy : ColumnEmptyOffsets(Faces(cardStack), num)) out.push_back(Offset({0, dy, 0}));
    return out;
}

Vec3 CardAnchor::GetDealPosition() const {
    return Offset({0, ColumnDealOffset(Count()), 0});
}

// Reads the model and not cardStack, so the answer is right straight after a move, before the pile
// has been shown again.
bool CardAnchor::HaveUnflipCard() const {
    const auto& cards = Cards();
    return std::any_of(cards.begin(), cards.end(), [](const CardModel& c) { return !c.flip; });
}

std::vector<CardBase*> CardAnchor::GetFlippedCards() const {
    std::vector<CardBase*> out;
    for (const CardModel& c : Cards())
        if (c.flip) out.push_back(gameCtrl->CardOf(c));
    return out;
}

// --- CardSite ---

void CardSite::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
}

void CardSite::Refresh() {
    CardSlot::Refresh();
    for (CardBase* c : cardStack) {
        c->HideShadows();
        c->clickable = c == GetTopCard();
    }
}

std::vector<Vec3> CardSite::GetEmptyPosition(int num) const {
    // A negative count is raised to 0 first; converted directly to size_t it would ask for a huge
    // list.
    return std::vector<Vec3>(static_cast<size_t>(std::max(num, 0)), GetPosition());
}

void CardSite::SmartMove(const std::vector<CardBase*>& cards, CardSlot*, Callback onMoveComplete) {
    // The suit is copied now because the callback runs after the flight, when the caller's list
    // may be gone.
    const auto suit = cards.front()->suit;
    ShowPile();
    moveCtrl->SmartMove(
        cards,
        [this, suit, cb = std::move(onMoveComplete)](MoveCardCtrl::State) {
            // The score callback comes first, then the message and the animation, all after the
            // card has landed. A dropped card is already in place, so DropCard does its part at
            // once.
            if (cb) cb();
            Broadcast(EventDefine::CARD_MOVE_TO_SITE);
            PlayOnSiteAnimation(suit);
        },
        0.65f, kFlightEase);
}

void CardSite::DropCard(const std::vector<CardBase*>& cardList) {
    CardSlot::DropCard(cardList);
    PlayOnSiteAnimation(cardList.front()->suit);
    Broadcast(EventDefine::CARD_MOVE_TO_SITE);
}

// --- CardDraw ---

void CardDraw::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
    // The waste needs a second mover: moveCtrl carries the cards that come or go while stackMove
    // slides the ones that stay.
    stackMove = std::make_unique<MoveCardCtrl>(this);
    // In a container with at most 100 children, SetDepth turns this into last sibling. Refresh
    // goes from the bottom card up, so the waste ends up above the other cards and in its own
    // order.
    baseDepth = 100;
}

Vec3 CardDraw::FanPlace(WastePlace place) const {
    return Offset({WastePlaceOffset(place), 0, 0});
}

std::vector<Vec3> CardDraw::CardPlaces() const {
    std::vector<Vec3> out;
    for (WastePlace p : WasteRestingPlaces(Count())) out.push_back(FanPlace(p));
    return out;
}

void CardDraw::SetParent(GameObject* parent) {
    CardSlot::SetParent(parent);
    SetRefresh();
}

void CardDraw::Refresh() {
    const std::vector<Vec3> places = CardPlaces();
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        CardBase* c = cardStack[i];
        if (Held(c)) continue;
        c->SetDepth(i + baseDepth);
        // Only the top three cards keep their shadows: with five in the waste, indexes 0 and 1
        // lose theirs and 2 to 4 show them.
        if (n > 3 && i < n - 3)
            c->HideShadows();
        else
            c->ShowShadows();
        c->SetPosition(places[i]);
        c->clickable = i == n - 1;
    }
}

void CardDraw::OnReverseMove(std::vector<CardBase*> cards, bool, int, bool) {
    ShowPile();
    // ShowPile has already counted the returning cards, so the ones just below them can be slid to
    // their covered places.
    CollapseCards(static_cast<int>(cards.size()));
    moveCtrl->SmartMove(cards, nullptr, 0.65f, kFlightEase);
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

void CardDraw::ReverseMove(const Move& move) {
    CardSlot::ReverseMove(move);
    // The cards have gone back to the pile they came from, so the waste's new top cards spread out
    // again.
    ExpandCards(move.count);
}

void CardDraw::SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) {
    CardSlot::SmartMove(cards, source, std::move(onMoveComplete));
    CollapseCards(static_cast<int>(cards.size()));
    // The turn starts after the base call, so it is the stock-side turn that plays, whatever
    // ShowPile did to the faces.
    for (CardBase* c : cards) c->Flip(true, 2);
}

void CardDraw::OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target) {
    CardSlot::OnPrepareSmartMove(cards, target);
    ExpandCards(static_cast<int>(cards.size()));
}

bool CardDraw::OnTapCard(CardBase* card) {
    if (card != GetTopCard()) return false;
    return CardSlot::OnTapCard(card);
}

bool CardDraw::OnDropCard(CardBase* card) {
    const bool dropped = CardSlot::OnDropCard(card);
    if (dropped) ExpandCards(1);
    return dropped;
}

std::vector<Vec3> CardDraw::GetEmptyPosition(int num) const {
    std::vector<Vec3> out;
    for (WastePlace p : WasteEmptyPlaces(num)) out.push_back(FanPlace(p));
    return out;
}

// Slides the two cards just below the num new ones, so it must run after ShowPile has added them.
// With five cards and num 1 it moves indexes 3 and 2; with three cards and num 3 nothing lies
// below and it returns.
void CardDraw::CollapseCards(int num) {
    const std::vector<Vec3> places = CardPlaces();
    std::vector<CardBase*> cards;
    std::vector<Vec3> positions;
    for (int i = Count() - num - 1; i >= 0 && i >= Count() - num - 2; --i) {
        cards.push_back(cardStack[i]);
        positions.push_back(places[i]);
    }
    if (cards.empty()) return;
    stackMove->MoveCards(cards, positions, nullptr, 0.6f, kFlightEase);
}

// Moves the top two cards to their resting places after a card has left. The count passed in plays
// no part.
void CardDraw::ExpandCards(int) {
    const std::vector<Vec3> places = CardPlaces();
    std::vector<CardBase*> cards;
    std::vector<Vec3> positions;
    for (int i = Count() - 1; i >= 0 && i >= Count() - 2; --i) {
        cards.push_back(cardStack[i]);
        positions.push_back(places[i]);
    }
    if (cards.empty()) return;
    stackMove->MoveCards(
        cards, positions, [](MoveCardCtrl::State) {}, 0.6f, kFlightEase);
}

// The model moves the whole waste to the stock or refuses. Then both piles are shown again from
// it, and the stock's refresh places the cards without a flight.
void CardDraw::RecycleCards() {
    Move m;
    if (!gameCtrl || !gameCtrl->PlayRecycle(m)) return;
    ShowPile();
    CardDeck* deckPile = MoveRule::Instance().GetCardDeck();
    deckPile->ShowPile();
    deckPile->SetRefresh();
}

// The waste steps in Update as well as in LateUpdate. Whichever comes first clears needRefresh, so
// one request gives one layout. Both movers must exist by then, which Init ensures.
void CardDraw::Update() {
    if (needRefresh) {
        needRefresh = false;
        Refresh();
    }
    moveCtrl->OnUpdate();
    stackMove->OnUpdate();
}

void CardDraw::LateUpdate() {
    CardSlot::LateUpdate();
    stackMove->OnUpdate();
}

// --- CardDeck ---

void CardDeck::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
}

void CardDeck::AddCards(const std::vector<CardBase*>& cards, int index) {
    for (CardBase* c : cards) {
        c->Flip(false, 0);
        c->clickable = false;
    }
    CardSlot::AddCards(cards, index);
}

void CardDeck::Refresh() {
    const Vec3 p = GetPosition();
    for (CardBase* c : cardStack) {
        c->SetPosition(p);
        // Each card goes to the first place in turn, pushing the earlier ones up: A, B, C end in
        // the order C, B, A. The front card is therefore the highest, as GetTopCard expects.
        c->SetDepth(0);
        c->clickable = false;
        c->HideShadows();
    }
    if (CardBase* top = GetTopCard()) {
        top->SetDepth(Count());
        top->clickable = true;
    }
}

// The stock is drawn from the front of its list, while the other piles have their top at the back.
CardBase* CardDeck::GetTopCard() const {
    return cardStack.empty() ? nullptr : cardStack.front();
}

void CardDeck::OnReverseMove(std::vector<CardBase*> cards, bool, int, bool) {
    // Turned before ShowPile, which then finds the side already right and leaves this turn
    // running.
    for (CardBase* c : cards) c->Flip(false, 2);
    ShowPile();
    moveCtrl->SmartMove(cards, nullptr, 0.65f, kFlightEase);
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

// Any card of the stock triggers a draw; which one was tapped doesn't matter. The model picks the
// cards and their number, and nothing happens if it refuses.
bool CardDeck::OnTapCard(CardBase*) {
    Move m;
    if (!gameCtrl || !gameCtrl->PlayDraw(m)) return false;
    PlayTableSound(m.count == 1 ? "CardDraw1" : "CardDraw3");
    ShowPile();
    // The drawn cards are the waste's top ones now, the first drawn lowest.
    const auto& waste = gameCtrl->model.piles[drawIndex];
    std::vector<CardBase*> drawn;
    // After a draw of three that leaves five cards in the waste, this takes indexes 2, 3 and 4.
    // Raising each in turn keeps the last one on top.
    for (size_t i = waste.size() - static_cast<size_t>(m.count); i < waste.size(); ++i) {
        CardBase* c = gameCtrl->CardOf(waste[i]);
        c->SetDepth(52);
        drawn.push_back(c);
    }
    CardBase* lowest = drawn.front();
    const int score = m.score;
    MoveRule::Instance().GetCardDraw()->SmartMove(drawn, this, [lowest, score] {
        if (score != 0) lowest->ShowScore(score);
    });
    gameCtrl->CheckGamePoint();
    SetRefresh();
    return false;
}

std::vector<Vec3> CardDeck::GetEmptyPosition(int num) const {
    return std::vector<Vec3>(static_cast<size_t>(std::max(num, 0)), GetPosition());
}

void CardDeck::OnPointerClick(engine::PointerEventData&) {
    if (gameCtrl && !gameCtrl->Clickable()) return;
    OnPress();
}

void CardDeck::OnPress() {
    // The outline can be clicked while cards remain, so the waste is recycled only when the
    // model's stock is empty.
    if (!Cards().empty()) return;
    MoveRule::Instance().GetCardDraw()->RecycleCards();
    SetRefresh();
    if (gameCtrl) gameCtrl->ResetAutoHintCardTimer();
}

// --- MoveRule ---

MoveRule& MoveRule::Instance() {
    static MoveRule rule;
    return rule;
}

void MoveRule::Init(GamePlayControl* ctrl, GameObject* parent) {
    mCtrl = ctrl;
    // This only forgets the former piles; their GameObjects are not destroyed here.
    allCardSlot.clear();
    auto make = [&](CardSlot::Type t, int index) {
        GameObject* go = CardSlot::Create(t);
        go->SetParent(parent, false);
        auto* slot = go->GetComponent<CardSlot>();
        slot->Init(ctrl, index);
        // A column's capacity follows from its index: index 9 gives 3.
        if (auto* a = dynamic_cast<CardAnchor*>(slot)) a->capacity = index - 6;
        allCardSlot.push_back(slot);
    };
    for (int i = 0; i < 4; ++i) make(CardSlot::Type::site, i);
    make(CardSlot::Type::empty, emptyIndex);
    make(CardSlot::Type::draw, drawIndex);
    make(CardSlot::Type::deck, deckIndex);
    for (int i = anchorIndex; i < pileCount; ++i) make(CardSlot::Type::anchor, i);
}

CardDraw* MoveRule::GetCardDraw() const {
    return dynamic_cast<CardDraw*>(Get(drawIndex));
}
CardDeck* MoveRule::GetCardDeck() const {
    return dynamic_cast<CardDeck*>(Get(deckIndex));
}

std::vector<CardSite*> MoveRule::GetCardSites() const {
    std::vector<CardSite*> out;
    for (int i = 0; i < 4; ++i) out.push_back(dynamic_cast<CardSite*>(Get(i)));
    return out;
}

std::vector<CardAnchor*> MoveRule::GetCardAnchor() const {
    std::vector<CardAnchor*> out;
    for (int i = anchorIndex; i < pileCount; ++i) out.push_back(dynamic_cast<CardAnchor*>(Get(i)));
    return out;
}

// The delta is added in the parent's space and then converted to world space, so offsets scale
// with the table. Without a parent the local position is already the world one.
Vec3 MoveRule::OffsetPosition(const GameObject* t, Vec3 delta) {
    const Vec3 local = t->transform()->localPosition() + delta;
    const engine::Transform* parent = t->transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

bool MoveRule::TestSmartMoveSite(const CardBase* card, const CardSlot* sourceSlot,
                                 CardSlot*& targetSlot) const {
    int target = -1;
    if (!mCtrl || !card ||
        !mCtrl->model.TestSmartMoveSite(card->ToCardData(), sourceSlot ? sourceSlot->anchorIndex : -1,
                                        target))
        return false;
    targetSlot = Get(target);
    return true;
}

// The list must be the exact end of the source pile: in a pile of six, a run of two has to start
// at index 4, and that index is what the model is asked about. targetSlot is set only on success.
bool MoveRule::TestSmartMove(const std::vector<CardBase*>& cardList, const CardSlot* sourceSlot,
                             CardSlot*& targetSlot) const {
    if (cardList.empty() || !sourceSlot || !mCtrl) return false;
    const auto& stack = sourceSlot->cardStack;
    auto it = std::find(stack.begin(), stack.end(), cardList.front());
    if (it == stack.end() || stack.end() - it != static_cast<std::ptrdiff_t>(cardList.size())) return false;
    int target = -1;
    if (!mCtrl->model.TestSmartMove(sourceSlot->anchorIndex, static_cast<int>(it - stack.begin()), target))
        return false;
    targetSlot = Get(target);
    return true;
}

// Chooses among the piles the run touches or nearly reaches, and only those the model allows, the
// one whose landing place is nearest to the lowest card. Distances of 40 and 25 choose the second.
// On a tie the pile looked at first stays, so a site wins over a column.
bool MoveRule::Release(const std::vector<CardBase*>& cardList, CardSlot*& targetSlot) const {
    if (cardList.empty() || !mCtrl) return false;
    const CardBase* lowest = cardList.front();
    const CardSlot* source = lowest->GetSourceSlot();
    if (!source) return false;
    const int n = static_cast<int>(cardList.size());
    CardSlot* best = nullptr;
    float bestDistance = 0;
    auto consider = [&](int i) {
        CardSlot* pile = Get(i);
        if (pile->EqualTo(source) || !(pile->IsOverlap(lowest) || pile->IsNearLanding(lowest, n)) ||
            !mCtrl->model.CanMoveRun(source->anchorIndex, n, i))
            return;
        const float d = Vec3::Distance(pile->GetEmptyPosition(n).front(), lowest->GetPosition());
        if (!best || d < bestDistance) {
            best = pile;
            bestDistance = d;
        }
    };
    // A site takes one card at a time, so a longer run skips them. The stock, the waste and the
    // empty pile are never considered.
    if (n == 1)
        for (int i = 0; i < 4; ++i) consider(i);
    for (int i = anchorIndex; i < pileCount; ++i) consider(i);
    if (!best) return false;
    targetSlot = best;
    return true;
}

}  // namespace SolitaireReefholm
