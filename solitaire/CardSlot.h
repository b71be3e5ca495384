#pragma once
// The fourteen piles of the table as scene components, and the registry MoveRule that makes
// and finds them. A pile holds its cards, lays them out, receives and gives runs for the
// gestures and the undo, and saves itself as JSON. Which card may go where follows the
// same rules as TableModel; piles decide on the cards they really hold.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "solitaire/Move.h"
#include "solitaire/MoveCardCtrl.h"
#include "solitaire/TableModel.h"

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

    float flipCardSpace = 100;
    float unflipCardSpace = 30;
    std::string type = "CardSlot";
    int anchorIndex = 0;
    std::vector<CardBase*> cardStack;
    bool needRefresh = false;
    std::unique_ptr<MoveCardCtrl> moveCtrl;
    int baseDepth = 0;
    GamePlayControl* gameCtrl = nullptr;
    std::string placeCardSound = "PlaceCard";
    std::string dropCardSound = "PlaceCard";

    virtual void Init(GamePlayControl* ctrl, int index);
    std::string ToJsonString() const;
    // Restores the pile from its saved form, taking the named cards from deck; false (and the
    // pile left empty) when the text is not a pile or names a card deck does not hold.
    virtual bool FromJsonString(const std::string& data, const std::vector<CardBase*>& deck);
    virtual void SetParent(engine::GameObject* parent);
    virtual void AddCards(const std::vector<CardBase*>& cards, int index);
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
    bool IsOverlap(const CardBase* card) const;
    virtual bool CanDropCard(const CardBase* card) const {
        (void)card;
        return false;
    }
    virtual std::vector<engine::Vec3> GetEmptyPosition(int num) const;
    CardBase* PopTopCard(bool remove);
    std::vector<CardBase*> PopTapCards(CardBase* card, bool removeCard);

    engine::Vec3 GetPosition() const;
    int Count() const { return static_cast<int>(cardStack.size()); }
    void Clear() { cardStack.clear(); }
    bool EqualTo(const CardSlot* other) const { return other && other->anchorIndex == anchorIndex; }
    void SetRefresh() { needRefresh = true; }
    // The top num cards, bottom first, removed; empty (nothing removed) when there are fewer.
    virtual std::vector<CardBase*> PopCards(int num);
    // The pile's cards as the rules see them (the stock top first).
    std::vector<CardModel> ToModel() const;

protected:
    void LateUpdate() override;
    // Turns this pile's new top card up after cards left it; true when one was turned.
    bool TurnUpTopAfterMove();
    // After n cards left for target: turns the new top up and records the move; answers its score.
    int RecordMoveTo(const CardSlot* target, int n);
    // The position offset by delta in the pile's parent space, as a world position.
    engine::Vec3 Offset(engine::Vec3 delta) const;
};

class CardAnchor : public CardSlot {
public:
    const char* TypeName() const override { return "CardAnchor"; }
    int capacity = 0;

    void Init(GamePlayControl* ctrl, int index) override;
    void Refresh() override;
    void FlipTopCard(bool flip) override;
    bool CanDropCard(const CardBase* card) const override;
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    engine::Vec3 GetDealPosition() const;
    bool HaveUnflipCard() const;
    std::vector<CardBase*> GetFlippedCards() const;
};

class CardSite : public CardSlot {
public:
    const char* TypeName() const override { return "CardSite"; }

    void Init(GamePlayControl* ctrl, int index) override;
    void Refresh() override;
    bool CanDropCard(const CardBase* card) const override;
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
    engine::Vec3 leftSlot, centerSlot, rightSlot;
    int moveSpace = 70;

    void Init(GamePlayControl* ctrl, int index) override;
    bool FromJsonString(const std::string& data, const std::vector<CardBase*>& deck) override;
    void SetParent(engine::GameObject* parent) override;
    void AddCards(const std::vector<CardBase*>& cards, int index) override;
    void Refresh() override;
    void OnReverseMove(std::vector<CardBase*> cards, bool flip, int index, bool cardFlip) override;
    void ReverseMove(const Move& move) override;
    void SmartMove(const std::vector<CardBase*>& cards, CardSlot* source, Callback onMoveComplete) override;
    void OnPrepareSmartMove(const std::vector<CardBase*>& cards, CardSlot* target) override;
    bool OnTapCard(CardBase* card) override;
    bool OnDropCard(CardBase* card) override;
    std::vector<engine::Vec3> GetEmptyPosition(int num) const override;
    void CollapseCards(int num);
    void ExpandCards(int num);
    // Turns the waste back into the stock (a recorded move); nothing with fewer than two cards.
    void RecycleCards();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void ComputeSlots();
};

class CardDeck : public CardSlot, public engine::IPointerClickHandler {
public:
    const char* TypeName() const override { return "CardDeck"; }

    void Init(GamePlayControl* ctrl, int index) override;
    void AddCards(const std::vector<CardBase*>& cards, int index) override;
    void Refresh() override;
    CardBase* GetTopCard() const override;
    std::vector<CardBase*> PopCards(int num) override;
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

// The registry of the fourteen piles.
class MoveRule {
public:
    static MoveRule& Instance();

    std::vector<CardSlot*> allCardSlot;

    // Makes the fourteen piles for ctrl (under parent, which holds them until they are placed).
    void Init(GamePlayControl* ctrl, engine::GameObject* parent);
    CardDraw* GetCardDraw() const;
    CardDeck* GetCardDeck() const;
    std::vector<CardSite*> GetCardSites() const;
    std::vector<CardAnchor*> GetCardAnchor() const;
    CardSlot* Get(int index) const {
        return index >= 0 && index < static_cast<int>(allCardSlot.size()) ? allCardSlot[index] : nullptr;
    }
    static engine::Vec3 OffsetPosition(const engine::GameObject* t, engine::Vec3 delta);

    bool TestSmartMoveSite(const CardBase* card, const CardSlot* sourceSlot, CardSlot*& targetSlot) const;
    bool TestSmartMove(const std::vector<CardBase*>& cardList, const CardSlot* sourceSlot,
                       CardSlot*& targetSlot) const;
    bool Release(const std::vector<CardBase*>& cardList, CardSlot*& targetSlot) const;
    // The table as the rules see it.
    TableModel ToModel() const;
};

}  // namespace SolitaireReefholm
