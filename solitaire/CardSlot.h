#pragma once
// The fourteen piles of the table as scene components, and the registry MoveRule that makes
// and finds them. A pile shows its pile of the play controller's table: it takes the table's
// cards as card objects (cardStack), lays them out where PileLayout says, and turns taps,
// drags and drops into questions to the table and flights of the moves the table makes. No
// pile decides a rule or holds a card the table does not.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "solitaire/Move.h"
#include "solitaire/MoveCardCtrl.h"
#include "solitaire/PileLayout.h"

namespace engine {
class GameObject;
}

namespace SolitaireReefholm {

class CardBase;
class GamePlayControl;

class CardSlot : public engine::Component {
public:
    enum class Type { empty = 0, deck = 1, draw = 2, site = 3, anchor = 4 };
    using Callback = std::function<void()>;

    const char* TypeName() const override { return "CardSlot"; }

    // Makes the pile object of a kind (its outline and its pile component); null for a bad type.
    static engine::GameObject* Create(Type type);

    std::string type = "CardSlot";
    int anchorIndex = 0;
    // The table's cards of this pile as card objects, in the table's order (the stock top
    // first); set only by ShowPile, and by the deal while it brings the cards in.
    std::vector<CardBase*> cardStack;
    bool needRefresh = false;
    std::unique_ptr<MoveCardCtrl> moveCtrl;
    int baseDepth = 0;
    GamePlayControl* gameCtrl = nullptr;
    std::string placeCardSound = "PlaceCard";
    std::string dropCardSound = "PlaceCard";

    virtual void Init(GamePlayControl* ctrl, int index);
    // The table's cards of this pile.
    const std::vector<CardModel>& Cards() const;
    // Takes the table's cards of this pile: the card objects, their pile and whether they
    // take touches; a card whose face differs from the table's turns with flip animation ani
    // (0 none, 1 the animated turn, 2 the stock-side turn). Cards are not moved.
    virtual void ShowPile(int ani = 0);
    // The table's pile in its saved form.
    std::string ToJsonString() const;
    virtual void SetParent(engine::GameObject* parent);
    // The deal brings cards in: they join the pile as they land.
    virtual void AddCards(const std::vector<CardBase*>& cards, int index);
    // Lays every card out at its place; cards held in a drag stay with the finger.
    virtual void Refresh();
    virtual CardBase* GetTopCard() const;
    CardBase* GetLastCard() const { return cardStack.empty() ? nullptr : cardStack.front(); }
    virtual void FlipTopCard(bool flip) { (void)flip; }
    void OnDenySmartMove(const std::vector<CardBase*>& cards);
    virtual void OnReverseMove(std::vector<CardBase*> cards, bool flip, int index, bool cardFlip);
    virtual void ReverseMove(const Move& move);
    virtual void SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete);
    virtual void OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target);
    virtual bool OnTapCard(CardBase* card);
    virtual void OnDragCard(CardBase* card);
    virtual void OnDraging(CardBase* card, engine::Vec2 delta);
    virtual void DropCard(const std::vector<CardBase*>& cardList);
    virtual bool OnDropCard(CardBase* card);
    // Whether card, let go, lies over the pile's top card (over the pile when it is empty).
    bool IsOverlap(const CardBase* card) const;
    // Whether card, the lowest of count cards let go, lies near where they would land.
    bool IsNearLanding(const CardBase* card, int count) const;
    // May card, the lowest card of a run, be put on this pile (the table's rule).
    bool CanDropCard(const CardBase* card) const;
    // Where each card of the pile rests, in cardStack order.
    virtual std::vector<engine::Vec3> CardPlaces() const;
    // Where card rests in this pile; the pile's own position when it is not in it.
    engine::Vec3 PlaceOf(const CardBase* card) const;
    // Where num more cards would land on the pile, the lowest first.
    virtual std::vector<engine::Vec3> GetEmptyPosition(int num) const;
    std::vector<CardBase*> PopTapCards(CardBase* card, bool removeCard);

    engine::Vec3 GetPosition() const;
    int Count() const { return static_cast<int>(cardStack.size()); }
    void Clear() { cardStack.clear(); }
    bool EqualTo(const CardSlot* other) const { return other && other->anchorIndex == anchorIndex; }
    void SetRefresh() { needRefresh = true; }

protected:
    void LateUpdate() override;
    // Whether card follows the finger in a drag started on this pile.
    bool Held(const CardBase* card) const;
    // After the table moved count cards from this pile to target with move m: shows this pile
    // (a column's turned card turns with the animation) and reports a turned column card.
    void ShowAfterMoveTo(const Move& m);
    // The position offset by delta in the pile's parent space, as a world position.
    engine::Vec3 Offset(engine::Vec3 delta) const;
    // From a to b in layout units.
    engine::Vec3 LayoutDelta(engine::Vec3 a, engine::Vec3 b) const;
};

class CardAnchor : public CardSlot {
public:
    const char* TypeName() const override { return "CardAnchor"; }
    int capacity = 0;

    void Init(GamePlayControl* ctrl, int index) override;
    void ShowPile(int ani = 0) override;
    void Refresh() override;
    void FlipTopCard(bool flip) override;
    std::vector<engine::Vec3> CardPlaces() const override;
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    // Where the deal lands the column's next card.
    engine::Vec3 GetDealPosition() const;
    bool HaveUnflipCard() const;
    std::vector<CardBase*> GetFlippedCards() const;
};

class CardSite : public CardSlot {
public:
    const char* TypeName() const override { return "CardSite"; }

    void Init(GamePlayControl* ctrl, int index) override;
    void Refresh() override;
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    void SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) override;
    void DropCard(const std::vector<CardBase*>& cardList) override;
    // The arrival burst and the combo sound.
    void PlayOnSiteAnimation(KelvaraGame::Define::CardSuit suit);
};

class CardDraw : public CardSlot {
public:
    const char* TypeName() const override { return "CardDraw"; }

    std::unique_ptr<MoveCardCtrl> stackMove;

    void Init(GamePlayControl* ctrl, int index) override;
    void SetParent(engine::GameObject* parent) override;
    void Refresh() override;
    std::vector<engine::Vec3> CardPlaces() const override;
    void OnReverseMove(std::vector<CardBase*> cards, bool flip, int index, bool cardFlip) override;
    void ReverseMove(const Move& move) override;
    void SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) override;
    void OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target) override;
    bool OnTapCard(CardBase* card) override;
    bool OnDropCard(CardBase* card) override;
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    // A fan place as a world position.
    engine::Vec3 FanPlace(WastePlace place) const;
    // Before num cards fly in (already on the table): the two cards below them slide to their
    // new places.
    void CollapseCards(int num);
    // After cards left the waste: its top two slide to their places.
    void ExpandCards(int num);
    // Turns the waste back into the stock (a recorded move); nothing with fewer than two cards.
    void RecycleCards();

protected:
    void Update() override;
    void LateUpdate() override;
};

class CardDeck : public CardSlot, public engine::IPointerClickHandler {
public:
    const char* TypeName() const override { return "CardDeck"; }

    void Init(GamePlayControl* ctrl, int index) override;
    void AddCards(const std::vector<CardBase*>& cards, int index) override;
    void Refresh() override;
    CardBase* GetTopCard() const override;
    void OnReverseMove(std::vector<CardBase*> cards, bool flip, int index, bool cardFlip) override;
    bool OnTapCard(CardBase* card) override;
    void OnDragCard(CardBase*) override {}
    void OnDraging(CardBase*, engine::Vec2) override {}
    bool OnDropCard(CardBase*) override { return false; }
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // A tap on the stock's own area: recycles the waste when the stock is empty.
    void OnPress();
};

// The registry of the fourteen piles; its rules are the table's, asked for the piles' cards.
class MoveRule {
public:
    static MoveRule& Instance();

    std::vector<CardSlot*> allCardSlot;

    // Makes the fourteen piles for ctrl (under parent, which holds them until they are placed).
    void Init(GamePlayControl* ctrl, engine::GameObject* parent);
    // Forgets the piles and their table (the controller is going).
    void Clear() {
        allCardSlot.clear();
        mCtrl = nullptr;
    }
    CardDraw* GetCardDraw() const;
    CardDeck* GetCardDeck() const;
    std::vector<CardSite*> GetCardSites() const;
    std::vector<CardAnchor*> GetCardAnchor() const;
    CardSlot* Get(int index) const {
        return index >= 0 && index < static_cast<int>(allCardSlot.size()) ? allCardSlot[index] : nullptr;
    }
    static engine::Vec3 OffsetPosition(const engine::GameObject* t, engine::Vec3 delta);

    // The first foundation other than sourceSlot that takes card.
    bool TestSmartMoveSite(const CardBase* card, const CardSlot* sourceSlot, CardSlot*& targetSlot) const;
    // Where a tap sends cardList, the run from its first card to the top of sourceSlot.
    bool TestSmartMove(const std::vector<CardBase*>& cardList, const CardSlot* sourceSlot,
                       CardSlot*& targetSlot) const;
    // Where a dropped run goes: of the piles the table lets it go to whose top card it lies
    // over or whose landing place it lies near, the one whose landing place is nearest.
    bool Release(const std::vector<CardBase*>& cardList, CardSlot*& targetSlot) const;

private:
    GamePlayControl* mCtrl = nullptr;
};

}  // namespace SolitaireReefholm
