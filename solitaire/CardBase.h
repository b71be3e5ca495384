#pragma once
// One playing card on the table: its identity and face, whether it takes touches, its
// gesture state, the pile it lies in, its pictures, its flips and shakes, and the single
// flight primitive MoveTo. The 52 cards are made once by the play controller; piles lay
// them out, card motion flies them and the gestures start from the pointer handlers here.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "framework/CardDefine.h"
#include "solitaire/PileLayout.h"
#include "solitaire/TableModel.h"

namespace engine {
class GameObject;
class Image;
class CanvasGroup;
}  // namespace engine

namespace SolitaireReefholm {

class CardSlot;
class CardBase;

// The card's picture parts and the sprite-name formats of the faces.
class UICardStyle : public engine::Component {
public:
    const char* TypeName() const override { return "UICardStyle"; }

    engine::Image* uiCardSuit = nullptr;     // small suit picture
    engine::Image* uiCardPattern = nullptr;  // large centre picture
    engine::Image* uiCardNumber = nullptr;   // rank picture
    engine::Image* uiCardBack = nullptr;
    engine::Image* uiCardFace = nullptr;  // the face's plain ground
    engine::GameObject* uiShadow = nullptr;
    engine::GameObject* uiLight = nullptr;
    engine::GameObject* uiFront = nullptr;  // parent of the face pictures

    std::string suitSprite = "Color-{0}-{1}";
    std::string cardBlackNum = "Card-Black-Num-{0:D2}-s{1}";
    std::string cardRedNum = "Card-Red-Num-{0:D2}-s{1}";
    std::string cardJack = "Jack-{0}-{1}";
    std::string cardQueen = "Queen-{0}-{1}";
    std::string cardKing = "King-{0}-{1}";

    // Fills the face pictures of data's suit and rank with the given variants.
    void SetSprite(const CardBase& data, const std::string& suitId, const std::string& rankId,
                   const std::string& patternId);
    // Shows the back named textureName, or "Card-Back-BG-01" when there is none of that name.
    void SetCardBack(const std::string& textureName);
    // The names SetSprite looks up for a card (small suit, rank, pattern).
    struct Names {
        std::string suit, number, pattern;
    };
    Names SpriteNames(int suit, int rank, const std::string& suitId, const std::string& rankId,
                      const std::string& patternId) const;
    std::string backName;  // the back sprite shown
};

class CardBase : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    enum class State { ide = 0, click = 1, drag = 2, shake = 3, move = 4, flip = 5, auto_move = 6 };

    // The saved form of one card.
    using CardData = CardModel;

    static constexpr float width = cardWidth;
    static constexpr float height = cardHeight;
    static constexpr const char* templatePath = "GamePrefab/CardBase";

    const char* TypeName() const override { return "CardBase"; }

    // Makes one card under parent, inactive and off the table; a fake (a hint copy) takes no touches.
    static CardBase* Create(engine::GameObject* parent, bool isFake);

    int style = 0;
    UICardStyle* styleGo = nullptr;
    KelvaraGame::Define::CardSuit suit = KelvaraGame::Define::SPADE;
    int rank = 1;
    bool flip = false;
    bool clickable = false;
    State state = State::ide;
    CardSlot* slot = nullptr;
    float scaleDiff = 1;
    engine::Vec3 myPosition;
    engine::CanvasGroup* mCanvasGroup = nullptr;
    // The last animation trigger set (the animator's view of the card).
    std::string lastTrigger;
    bool isFake = false;

    void SetCard(int suit, int rank, bool f);
    void SetCardBack(const std::string& textureName);
    void SetStyle(int s) { style = s; }
    void SetSlot(CardSlot* s) { slot = s; }
    CardSlot* GetSourceSlot() const { return slot; }
    // ani 0 without animation, 1 the animated turn, 2 the stock-side turn.
    void Flip(bool f, int ani);
    void SetPosition(engine::Vec3 position);
    engine::Vec3 GetPosition() const;
    void SetDepth(int depth);
    int GetDepth() const;
    void SetHighestDepth();
    void SetHighlight(bool show);
    bool IsHighlighted() const;
    void ShowShadows();
    void HideShadows();
    void Show(bool show);
    void ShakeCard();
    void ShakeStop();
    void FlipStop();
    void SetIdle();
    void StopShaking();
    CardData ToCardData() const { return {static_cast<int>(suit), rank, flip}; }
    CardBase* Duplicate(bool fake);
    bool IsEqual(const CardBase& c) const { return suit == c.suit && rank == c.rank; }
    bool IsSameColor(const CardBase& peer) const { return !IsOppositeColour(suit, peer.suit); }
    bool Clickable() const { return clickable && state == State::ide; }
    bool Dragable() const { return clickable && flip && (state == State::ide || state == State::shake); }
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName);
    std::string ToString() const;

    // Flies the card to position over 0.2 / speed seconds; on arrival it rests there and,
    // with refresh, its pile lays out again.
    void MoveTo(engine::Vec3 position, float speed, engine::Ease ease, bool refresh);
    bool IsFlying() const;
    // Floats num points over the card in the game window.
    void ShowScore(int num);
    // Sets a named animation trigger.
    void SetTrigger(const std::string& trigger);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ApplyFace();
    bool mFirstEnable = true;
};

// Fills a text format's "{0}", "{1}" and "{0:D2}"/"{0:00}" places.
std::string FormatName(const std::string& format, const std::string& a, const std::string& b = {});
std::string FormatName(const std::string& format, int a, const std::string& b = {});

}  // namespace SolitaireReefholm
