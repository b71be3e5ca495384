#include "solitaire/CardSlot.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/TimedTasks.h"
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

// Records a move in the history and answers the score it was given.
int Record(const Move& move) {
    MoveHistory::Instance().Add(move);
    return MoveHistory::Instance().moveList.back().score;
}

bool Draw3() {
    return GamePlayControl::instance ? GamePlayControl::instance->Draw3() : false;
}

// A lifted run drops back to where its cards lay before the touch is judged.
void Settle(const std::vector<CardBase*>& run) {
    for (CardBase* c : run) {
        c->SetIdle();
        c->SetPosition(c->myPosition);
    }
}

}  // namespace

// --- creating piles ---

GameObject* CardSlot::Create(Type type) {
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
    type = "CardSlot";
    placeCardSound = dropCardSound = "PlaceCard";
    gameCtrl = ctrl;
    anchorIndex = index;
    moveCtrl = std::make_unique<MoveCardCtrl>(this);
}

std::string CardSlot::ToJsonString() const {
    nlohmann::ordered_json j;
    j["anchorIndex"] = anchorIndex;
    j["cards"] = nlohmann::ordered_json::array();
    for (const CardBase* c : cardStack)
        j["cards"].push_back({{"suit", static_cast<int>(c->suit)}, {"rank", c->rank}, {"flip", c->flip}});
    return j.dump();
}

bool CardSlot::FromJsonString(const std::string& data, const std::vector<CardBase*>& deck) {
    cardStack.clear();
    auto j = nlohmann::json::parse(data, nullptr, false);
    if (!j.is_object() || !j.contains("cards") || !j["cards"].is_array()) return false;
    std::vector<CardBase*> collected;
    for (const auto& saved : j["cards"]) {
        if (!saved.is_object() || !saved.value("suit", nlohmann::json()).is_number_integer() ||
            !saved.value("rank", nlohmann::json()).is_number_integer())
            return false;
        const int s = saved["suit"].get<int>();
        const int r = saved["rank"].get<int>();
        const bool f = saved.value("flip", false);
        auto it =
            std::find_if(deck.begin(), deck.end(), [&](CardBase* c) { return c->suit == s && c->rank == r; });
        if (it == deck.end()) return false;
        (*it)->Flip(f, 0);
        collected.push_back(*it);
    }
    AddCards(collected, -1);
    SetRefresh();
    return true;
}

void CardSlot::SetParent(GameObject* parent) {
    gameObject()->SetParent(parent, false);
    transform()->setLocalScale(Vec3::One());
    transform()->setLocalPosition({});
    SetRefresh();
}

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
    const Vec3 p = GetPosition();
    for (int i = 0; i < Count(); ++i) {
        CardBase* c = cardStack[i];
        c->SetPosition(p);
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

void CardSlot::OnReverseMove(std::vector<CardBase*> cards, bool flip, int index, bool cardFlip) {
    if (flip) FlipTopCard(false);
    if (!cardFlip)
        for (CardBase* c : cards) c->Flip(false, 0);
    moveCtrl->SmartMove(cards, nullptr, index, 0.65f, kFlightEase);
    AddCards(cards, index);
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

void CardSlot::ReverseMove(const Move& move) {
    std::vector<CardBase*> cards = PopCards(move.count);
    if (static_cast<int>(cards.size()) != move.count) {
        // The table and the history disagree; taking back part of a move would scramble it.
        engine::Log::Error("undo refused, the pile no longer holds the move: " + move.ToString());
        return;
    }
    if (move.reverse) std::reverse(cards.begin(), cards.end());
    if (CardSlot* from = MoveRule::Instance().Get(move.from))
        from->OnReverseMove(cards, move.flip, move.stackIndex, move.cardFlip);
}

void CardSlot::SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) {
    float value = 0.65f;
    if (source && source->anchorIndex == deckIndex) {
        Broadcast(EventDefine::CARD_DRAWED);
        value = 0.6f;
    } else if (source && IsSite(source->anchorIndex)) {
        Broadcast(EventDefine::CARD_MOVE_FROM_SITE);
    }
    moveCtrl->SmartMove(
        cards,
        [cb = std::move(onMoveComplete)](MoveCardCtrl::State) {
            if (cb) cb();
        },
        -1, value, kFlightEase);
    AddCards(cards, -1);
}

bool CardSlot::TurnUpTopAfterMove() {
    CardBase* top = GetTopCard();
    if (!top || top->flip) return false;
    FlipTopCard(true);
    if (IsAnchor(anchorIndex)) TableAnalytics("SendFunnelNewPlayerEvent", "level1_cardflip_{0}");
    return true;
}

int CardSlot::RecordMoveTo(const CardSlot* target, int n) {
    const bool turned = TurnUpTopAfterMove();
    return Record(Move::CreateMove(anchorIndex, target->anchorIndex, n, turned, 0, false, -1, true));
}

void CardSlot::OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target) {
    const int n = static_cast<int>(cards.size());
    PopCards(n);
    const int score = RecordMoveTo(target, n);
    CardBase* lowest = cards.front();
    target->SmartMove(cards, this, [lowest, score] {
        if (score != 0) lowest->ShowScore(score);
    });
}

bool CardSlot::OnTapCard(CardBase* card) {
    if (!card->flip) return false;
    std::vector<CardBase*> run = PopTapCards(card, false);
    Settle(run);
    if (run.empty()) return false;
    CardSlot* target = nullptr;
    if (MoveRule::Instance().TestSmartMove(run, this, target)) {
        OnPrepareSmartMove(run, target);
        PlayTableSound(placeCardSound);
        if (gameCtrl && !gameCtrl->CheckGameWin()) gameCtrl->CheckGamePoint();
    } else {
        OnDenySmartMove(run);
    }
    return false;
}

void CardSlot::OnDragCard(CardBase* card) {
    if (!card->Dragable()) return;
    std::vector<CardBase*> run = PopTapCards(card, false);
    Settle(run);
    if (run.empty()) return;
    moveCtrl->Set(run);
    moveCtrl->SetState(MoveCardCtrl::State::normal_move);
    card->state = CardBase::State::drag;
    for (CardBase* c : run) c->SetHighlight(true);
}

void CardSlot::OnDraging(CardBase*, engine::Vec2 delta) {
    moveCtrl->Move(Vec3{delta.x, delta.y, 0});
}

void CardSlot::DropCard(const std::vector<CardBase*>& cardList) {
    AddCards(cardList, -1);
    SetRefresh();
}

bool CardSlot::OnDropCard(CardBase* card) {
    engine::Log::Debug("OnDropCard card = " + card->ToString());
    // The last pending step of the drag lands before the drop is judged.
    moveCtrl->OnUpdate();
    std::vector<CardBase*> held = moveCtrl->cardList;
    for (CardBase* c : held) c->SetIdle();
    CardSlot* target = nullptr;
    if (held.empty()) return false;
    if (!MoveRule::Instance().Release(held, target)) {
        moveCtrl->ReverseMove(nullptr);
        return false;
    }
    const int n = static_cast<int>(held.size());
    target->DropCard(held);
    PopCards(n);
    if (!IsSite(target->anchorIndex)) PlayTableSound(dropCardSound);
    const int score = RecordMoveTo(target, n);
    if (score != 0) held.front()->ShowScore(score);
    moveCtrl->Clear();
    if (gameCtrl && !gameCtrl->CheckGameWin()) gameCtrl->CheckGamePoint();
    SetRefresh();
    return true;
}

bool CardSlot::IsOverlap(const CardBase* card) const {
    const CardBase* top = GetTopCard();
    const Vec3 p = top ? top->GetPosition() : GetPosition();
    const Vec3 c = card->GetPosition();
    return std::fabs(p.x - c.x) < 40 && std::fabs(p.y - c.y) < 80;
}

std::vector<Vec3> CardSlot::GetEmptyPosition(int num) const {
    std::vector<Vec3> out;
    for (int i = 0; i < num; ++i)
        out.push_back(Offset({0, -flipCardSpace * static_cast<float>(Count() + i), 0}));
    return out;
}

CardBase* CardSlot::PopTopCard(bool remove) {
    if (cardStack.empty()) return nullptr;
    CardBase* c = cardStack.back();
    if (remove) cardStack.pop_back();
    return c;
}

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

std::vector<CardBase*> CardSlot::PopCards(int num) {
    if (num < 0 || num > Count()) return {};
    std::vector<CardBase*> out(cardStack.end() - num, cardStack.end());
    cardStack.erase(cardStack.end() - num, cardStack.end());
    return out;
}

std::vector<CardModel> CardSlot::ToModel() const {
    std::vector<CardModel> out;
    out.reserve(cardStack.size());
    for (const CardBase* c : cardStack) out.push_back(c->ToCardData());
    return out;
}

void CardSlot::LateUpdate() {
    if (needRefresh) {
        needRefresh = false;
        Refresh();
    }
    if (moveCtrl) moveCtrl->OnUpdate();
}

Vec3 CardSlot::Offset(Vec3 delta) const {
    return MoveRule::OffsetPosition(gameObject(), delta);
}

// --- CardAnchor ---

void CardAnchor::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
    unflipCardSpace = 30;
    flipCardSpace = 100;
    type = "CardAnchor_" + std::to_string(index);
}

void CardAnchor::Refresh() {
    flipCardSpace = 100;
    float sum = 0;
    for (int i = 0; i < Count(); ++i) {
        CardBase* c = cardStack[i];
        c->SetPosition(Offset({0, -sum, 0}));
        c->SetDepth(i);
        sum += c->flip ? flipCardSpace : unflipCardSpace;
        if (c->flip) c->clickable = true;
    }
}

void CardAnchor::FlipTopCard(bool f) {
    CardBase* top = GetTopCard();
    if (!top || top->flip == f) return;
    top->Flip(f, 1);
    top->clickable = f;
}

bool CardAnchor::CanDropCard(const CardBase* card) const {
    const CardBase* top = GetTopCard();
    if (!top) return card->rank == 13;
    return card->rank == top->rank - 1 && (card->suit + top->suit) % 2 != 0;
}

std::vector<Vec3> CardAnchor::GetEmptyPosition(int num) const {
    std::vector<Vec3> out;
    if (num <= 0) return out;
    const CardBase* top = GetTopCard();
    float sum = top ? (top->flip ? flipCardSpace : unflipCardSpace) : 0;
    for (int i = 0; i < num; ++i) {
        out.push_back(top ? MoveRule::OffsetPosition(top->gameObject(), {0, -sum, 0}) : Offset({0, -sum, 0}));
        sum += flipCardSpace;
    }
    return out;
}

Vec3 CardAnchor::GetDealPosition() const {
    return Offset({0, -unflipCardSpace * static_cast<float>(Count()), 0});
}

bool CardAnchor::HaveUnflipCard() const {
    return std::any_of(cardStack.begin(), cardStack.end(), [](const CardBase* c) { return !c->flip; });
}

std::vector<CardBase*> CardAnchor::GetFlippedCards() const {
    std::vector<CardBase*> out;
    for (CardBase* c : cardStack)
        if (c->flip) out.push_back(c);
    return out;
}

// --- CardSite ---

void CardSite::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
    type = "CardSite_" + std::to_string(index);
}

void CardSite::Refresh() {
    CardSlot::Refresh();
    for (CardBase* c : cardStack) c->HideShadows();
    if (CardBase* top = GetTopCard()) {
        top->Flip(true, 0);
        top->clickable = true;
    }
}

bool CardSite::CanDropCard(const CardBase* card) const {
    const CardBase* top = GetTopCard();
    if (!top) return card->rank == 1;
    return card->suit == top->suit && card->rank == top->rank + 1;
}

std::vector<Vec3> CardSite::GetEmptyPosition(int num) const {
    return std::vector<Vec3>(static_cast<size_t>(std::max(num, 0)), GetPosition());
}

void CardSite::SmartMove(const std::vector<CardBase*>& cards, CardSlot*, Callback onMoveComplete) {
    const auto suit = cards.front()->suit;
    moveCtrl->SmartMove(
        cards,
        [this, suit, cb = std::move(onMoveComplete)](MoveCardCtrl::State) {
            if (cb) cb();
            Broadcast(EventDefine::CARD_MOVE_TO_SITE);
            PlayOnSiteAnimation(suit);
        },
        -1, 0.65f, kFlightEase);
    AddCards(cards, -1);
}

void CardSite::DropCard(const std::vector<CardBase*>& cardList) {
    CardSlot::DropCard(cardList);
    PlayOnSiteAnimation(cardList.front()->suit);
    Broadcast(EventDefine::CARD_MOVE_TO_SITE);
}

// --- CardDraw ---

void CardDraw::Init(GamePlayControl* ctrl, int index) {
    CardSlot::Init(ctrl, index);
    type = "CardDraw";
    stackMove = std::make_unique<MoveCardCtrl>(this);
    baseDepth = 100;
}

void CardDraw::ComputeSlots() {
    rightSlot = GetPosition();
    centerSlot = Offset({-static_cast<float>(moveSpace), 0, 0});
    leftSlot = Offset({-2.0f * static_cast<float>(moveSpace), 0, 0});
}

bool CardDraw::FromJsonString(const std::string& data, const std::vector<CardBase*>& deck) {
    if (!CardSlot::FromJsonString(data, deck)) return false;
    ComputeSlots();
    for (CardBase* c : cardStack) c->SetPosition(leftSlot);
    if (Count() >= 1) cardStack.back()->SetPosition(rightSlot);
    if (Count() >= 2) cardStack[Count() - 2]->SetPosition(centerSlot);
    return true;
}

void CardDraw::SetParent(GameObject* parent) {
    CardSlot::SetParent(parent);
    SetRefresh();
}

void CardDraw::AddCards(const std::vector<CardBase*>& cards, int index) {
    for (CardBase* c : cards) {
        c->Flip(true, 0);
        c->clickable = false;
    }
    CardSlot::AddCards(cards, index);
}

void CardDraw::Refresh() {
    ComputeSlots();
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        CardBase* c = cardStack[i];
        c->SetDepth(i + baseDepth);
        if (n > 3 && i < n - 3)
            c->HideShadows();
        else
            c->ShowShadows();
        c->SetPosition(leftSlot);
        c->clickable = false;
    }
    if (n == 1) cardStack[0]->SetPosition(rightSlot);
    if (n >= 2) {
        cardStack[n - 2]->SetPosition(centerSlot);
        cardStack[n - 1]->SetPosition(rightSlot);
    }
    if (n >= 1) cardStack.back()->clickable = true;
}

void CardDraw::OnReverseMove(std::vector<CardBase*> cards, bool, int index, bool) {
    CollapseCards(static_cast<int>(cards.size()));
    moveCtrl->SmartMove(cards, nullptr, -1, 0.65f, kFlightEase);
    AddCards(cards, index);
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

void CardDraw::ReverseMove(const Move& move) {
    CardSlot::ReverseMove(move);
    ExpandCards(move.count);
}

void CardDraw::SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) {
    ComputeSlots();
    CollapseCards(static_cast<int>(cards.size()));
    CardSlot::SmartMove(cards, source, std::move(onMoveComplete));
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
    if (num <= 0) return {};
    if (num == 1) return {rightSlot};
    std::vector<Vec3> out(static_cast<size_t>(num - 2), leftSlot);
    out.push_back(centerSlot);
    out.push_back(rightSlot);
    return out;
}

void CardDraw::CollapseCards(int num) {
    CardBase* top = GetTopCard();
    if (!top) return;
    std::vector<CardBase*> cards{top};
    std::vector<Vec3> positions{top->GetPosition() + Vec3{num > 1 ? -140.0f : -70.0f, 0, 0}};
    if (Count() >= 2) {
        CardBase* second = cardStack[Count() - 2];
        cards.push_back(second);
        positions.push_back(second->GetPosition() + Vec3{-70, 0, 0});
    }
    stackMove->MoveCards(cards, positions, nullptr, 0.6f, kFlightEase);
}

void CardDraw::ExpandCards(int) {
    ComputeSlots();
    CardBase* top = GetTopCard();
    if (!top) return;
    std::vector<CardBase*> cards{top};
    std::vector<Vec3> positions{rightSlot};
    if (Count() >= 2) {
        cards.push_back(cardStack[Count() - 2]);
        positions.push_back(centerSlot);
    }
    stackMove->MoveCards(
        cards, positions, [](MoveCardCtrl::State) {}, 0.6f, kFlightEase);
}

void CardDraw::RecycleCards() {
    if (Count() < 2) return;
    CardDeck* deckPile = MoveRule::Instance().GetCardDeck();
    const int n = Count();
    deckPile->AddCards(cardStack, -1);
    Record(Move::CreateMove(drawIndex, deckIndex, n, false, 0, false, -1, true));
    cardStack.clear();
}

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
    type = "CardDeck";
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
        c->SetDepth(0);
        c->clickable = false;
        c->HideShadows();
    }
    if (CardBase* top = GetTopCard()) {
        top->SetDepth(Count());
        top->clickable = true;
    }
}

CardBase* CardDeck::GetTopCard() const {
    return cardStack.empty() ? nullptr : cardStack.front();
}

std::vector<CardBase*> CardDeck::PopCards(int num) {
    return CardSlot::PopCards(num);
}

void CardDeck::OnReverseMove(std::vector<CardBase*> cards, bool, int index, bool) {
    moveCtrl->SmartMove(cards, nullptr, -1, 0.65f, kFlightEase);
    for (CardBase* c : cards) {
        c->SetSlot(this);
        const int at = index < 0 ? 0 : std::min(index, Count());
        cardStack.insert(cardStack.begin() + at, c);
        c->Flip(false, 2);
        c->clickable = false;
    }
    if (gameCtrl) gameCtrl->CheckGamePoint();
}

bool CardDeck::OnTapCard(CardBase*) {
    if (cardStack.empty()) return false;
    int n = Draw3() ? 3 : 1;
    n = std::min(n, Count());
    PlayTableSound(n == 1 ? "CardDraw1" : "CardDraw3");
    std::vector<CardBase*> drawn(cardStack.begin(), cardStack.begin() + n);
    for (CardBase* c : drawn) c->SetDepth(52);
    cardStack.erase(cardStack.begin(), cardStack.begin() + n);
    const int score = Record(Move::CreateMove(deckIndex, drawIndex, n, false, 0, true, -1, true));
    CardBase* lowest = drawn.front();
    MoveRule::Instance().GetCardDraw()->SmartMove(drawn, this, [lowest, score] {
        if (score != 0) lowest->ShowScore(score);
    });
    if (gameCtrl) gameCtrl->CheckGamePoint();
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
    if (!cardStack.empty()) return;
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
    allCardSlot.clear();
    auto make = [&](CardSlot::Type t, int index) {
        GameObject* go = CardSlot::Create(t);
        go->SetParent(parent, false);
        auto* slot = go->GetComponent<CardSlot>();
        slot->Init(ctrl, index);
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

Vec3 MoveRule::OffsetPosition(const GameObject* t, Vec3 delta) {
    const Vec3 local = t->transform()->localPosition() + delta;
    const engine::Transform* parent = t->transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

bool MoveRule::TestSmartMoveSite(const CardBase* card, const CardSlot* sourceSlot,
                                 CardSlot*& targetSlot) const {
    for (int i = 0; i < 4; ++i) {
        CardSlot* site = Get(i);
        if (site->EqualTo(sourceSlot)) continue;
        if (site->CanDropCard(card)) {
            targetSlot = site;
            return true;
        }
    }
    return false;
}

bool MoveRule::TestSmartMove(const std::vector<CardBase*>& cardList, const CardSlot* sourceSlot,
                             CardSlot*& targetSlot) const {
    if (cardList.empty()) return false;
    if (cardList.size() == 1 && TestSmartMoveSite(cardList.front(), sourceSlot, targetSlot)) return true;
    for (int i = anchorIndex; i < pileCount; ++i) {
        CardSlot* col = Get(i);
        if (col->EqualTo(sourceSlot)) continue;
        if (col->CanDropCard(cardList.front())) {
            targetSlot = col;
            return true;
        }
    }
    return false;
}

bool MoveRule::Release(const std::vector<CardBase*>& cardList, CardSlot*& targetSlot) const {
    if (cardList.empty()) return false;
    const CardBase* lowest = cardList.front();
    const CardSlot* source = lowest->GetSourceSlot();
    std::vector<CardSlot*> candidates;
    auto consider = [&](int i) {
        CardSlot* pile = Get(i);
        if (!pile->EqualTo(source) && pile->IsOverlap(lowest) && pile->CanDropCard(lowest))
            candidates.push_back(pile);
    };
    if (cardList.size() == 1)
        for (int i = 0; i < 4; ++i) consider(i);
    for (int i = anchorIndex; i < pileCount; ++i) consider(i);
    if (candidates.empty()) return false;
    CardSlot* best = candidates.front();
    float bestDistance = Vec3::Distance(best->GetPosition(), lowest->GetPosition());
    for (CardSlot* c : candidates) {
        const float d = Vec3::Distance(c->GetPosition(), lowest->GetPosition());
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    targetSlot = best;
    return true;
}

TableModel MoveRule::ToModel() const {
    TableModel t;
    for (int i = 0; i < static_cast<int>(allCardSlot.size()) && i < pileCount; ++i)
        t.piles[i] = allCardSlot[i]->ToModel();
    return t;
}

}  // namespace SolitaireReefholm
