#pragma once
// The small widgets of the card table: the hint frame, the auto-complete prompt, the card
// effects with their pool, and the deal animation.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/CardDefine.h"
#include "solitaire/SolvableData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace SolitaireReefholm {

class CardBase;
class CardDeck;
class CardAnchor;

// The frame drawn around hinted cards; it can shine. It sits on what it frames every frame:
// a card wherever the card is drawn (in flight too), or a place on the table, so a layout
// pass (a resize) never leaves it behind.
class UIHint : public engine::Component {
public:
    const char* TypeName() const override { return "UIHint"; }
    static constexpr float margin = 20;            // added around the hinted cards
    static constexpr double protectSeconds = 0.3;  // a shine cannot be hidden right after it starts

    void Show(bool show);
    bool IsShowing() const;
    void SetSize(float width, float height);
    engine::Vec2 GetSize() const { return mSize; }
    // A place on the table (world units).
    void SetPosition(engine::Vec3 world);
    // The frame's centre stays at offset (world units) from the card.
    void FollowCard(const CardBase* card, engine::Vec3 offset);
    void PlayShiningAni(bool on);
    bool IsShining() const { return mShining; }
    bool IsProtect() const;

protected:
    void LateUpdate() override { Place(); }

private:
    void Place();
    engine::Vec2 mSize{};
    bool mShining = false;
    double mShineStart = -1;
    engine::Handle<engine::GameObject> mCard;
    engine::Vec3 mOffset;  // from the card, or the place itself without one
};

// The prompt that offers to finish the deal.
class UIAutoComplete : public engine::Component {
public:
    const char* TypeName() const override { return "UIAutoComplete"; }
    engine::GameObject* panel = nullptr;
    engine::GameObject* uiConfirm = nullptr;
    engine::GameObject* guideFingerGo = nullptr;
    std::function<void(bool)> callback;
    std::string lastTrigger;

    void Show(bool show, std::function<void(bool)> cb);
    bool IsShow() const;
    void OnConfirmBtn();
};

// The floating score.
class UICardScoreEffect : public engine::Component {
public:
    const char* TypeName() const override { return "UICardScoreEffect"; }
    static constexpr float lifetime = 2.0f;  // seconds a score shows after its last points came
    engine::Text* uiIncreaseScore = nullptr;
    engine::Text* uiDecreaseScore = nullptr;
    std::string lastTrigger;
    int score = 0;
    engine::Vec3 origin;  // where it started, in its parent's space

    // Floats num points from start, in parent's space. A score still showing within half a
    // card of there takes them in when it has the same sign (its number adds up and it shows
    // a while longer) and gives way when it has not, so quick scores at one place (a run of
    // cards going home) never pile up.
    static void Float(engine::GameObject* parent, engine::Vec3 start, int num);
    void Init(int score);
    // The number grows by more points and its fade starts again.
    void Add(int more);

private:
    engine::Text* Shown() const;
    void StartFade();
};

// The foundation's arrival burst, one child per suit.
class UICardSiteEffect : public engine::Component {
public:
    const char* TypeName() const override { return "UICardSiteEffect"; }
    std::vector<engine::GameObject*> effectObjs;
    void Init(int suit);
};

// Short-lived effect objects by name, reused after their lifetime.
class EffectPool {
public:
    static constexpr const char* CARD_SITE_IN = "effects_cardsitein";
    static constexpr const char* SCORE_IN = "effects_Score_fly";

    static EffectPool& Instance();

    // An effect object for duration seconds; null for a name the pool does not keep.
    engine::GameObject* PopEffect(const std::string& key, float duration,
                                  const std::string& folder = "eff_prefab");
    // Objects made so far per name (alive and idle).
    int Made(const std::string& key) const;
    // The objects of a name out of the pool now.
    std::vector<engine::GameObject*> Live(const std::string& key) const;
    // An object out of the pool stays out for seconds from now.
    void Prolong(engine::GameObject* go, float seconds);
    // An object out of the pool goes back now.
    void PutBack(engine::GameObject* go);
    // Drops every object (a new table scene).
    void Reset();

    std::map<std::string, std::vector<engine::Handle<engine::GameObject>>> effects{{CARD_SITE_IN, {}},
                                                                                   {SCORE_IN, {}}};

private:
    engine::GameObject* Make(const std::string& key, const std::string& folder);
    void Expire(engine::GameObject* go, float seconds);
    struct Out {
        std::string key;
        engine::Handle<engine::GameObject> handle;
        uint64_t expiry = 0;
    };
    std::map<std::string, int> mMade;
    std::map<const engine::GameObject*, Out> mOut;
};

// Flies a round's column cards to their columns and gives the stock the rest.
class DealCardsAni : public engine::Component {
public:
    const char* TypeName() const override { return "DealCardsAni"; }

    std::vector<CardBase*> deck;
    CardDeck* cardDeck = nullptr;
    std::vector<CardAnchor*> cardAnchorList;
    std::optional<CardSolvableRound> round;
    bool finish = true;
    int passes = 0;

    void StartDeal(std::vector<CardBase*> deck, CardDeck* cardDeck, std::vector<CardAnchor*> cardAnchorList,
                   std::optional<CardSolvableRound> round, const std::string& tag);
    void MoveCard(CardAnchor* slot, CardBase* card, const std::function<void()>& cb);

private:
    engine::Task<> DoDeal();
};

}  // namespace SolitaireReefholm
