#pragma once
// The controller of play: makes the 52 cards once, places the fourteen piles for either
// hand, deals, resumes and restarts deals, keeps the combo counter, detects the win, looks
// for hints, offers auto-complete, plays the magic wand and saves the running table.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "framework/CardDefine.h"
#include "solitaire/SolvableData.h"

namespace engine {
class GameObject;
}

namespace SolitaireReefholm {

class CardBase;
class CardSlot;
class CardDraw;
class CardDeck;
class CardSite;
class CardAnchor;
class MoveCardCtrl;
class HintMoveCtrl;
class UIHint;
class UIAutoComplete;
class DealCardsAni;

class GamePlayControl : public engine::Component {
public:
    const char* TypeName() const override { return "GamePlayControl"; }
    // The one tag of every continuation of a deal, a load, a win and the wand, so a new deal
    // stops what the old one still had pending.
    static constexpr const char* flowTag = "tableFlow";
    static constexpr const char* hintTag = "checkHintTimer";
    static constexpr const char* dateKey = "SaveHistory_DateTime";
    // The level the saved table was dealt from.
    static constexpr const char* levelKey = "SaveHistory_Level";

    static GamePlayControl* instance;

    // Set by the scene before the controller wakes.
    engine::GameObject* uiRoot = nullptr;
    std::vector<engine::GameObject*> allCardSlot;
    UIAutoComplete* uiAutoComplete = nullptr;
    UIHint* uiHint = nullptr;
    engine::GameObject* uiCardsContainerGo = nullptr;
    DealCardsAni* dealCardAni = nullptr;
    // Developer keys (G) answer only when set: developer builds started with --dev.
    bool devKeys = false;

    CardDraw* cardDraw = nullptr;
    CardDeck* cardDeck = nullptr;
    std::vector<CardSite*> cardSiteList;
    std::vector<CardAnchor*> cardAnchorList;
    int cardCombo = 0;
    bool isWin = false;
    bool autoPlaying = false;
    bool gameInit = true;
    std::unique_ptr<HintMoveCtrl> hintCtrl;
    int64_t lastInputTimeStamp = 0;
    engine::LocalDateTime gameDateTime{};
    std::vector<CardBase*> deck;
    std::vector<MoveCardCtrl*> movingList;
    std::vector<CardBase*> hintCards;
    // The catalogue level on the table.
    int currentLevelId = 0;

    // The player's settings the table reads.
    bool Draw3() const;
    bool LeftHand() const;
    bool AutoGuide() const;

    GamePlayControl();
    ~GamePlayControl() override;

    // --- play (controller) ---
    void ResumeGame();
    void AutoStartGame();
    void StartNewGame();
    void RestartGame();
    // Developer table: deals one catalogue level as a new game would.
    void DevStartLevel(int levelId);
    void SetGameFail();
    std::optional<CardSolvableRound> GetCurrentRound() const;
    void UndoMove();
    bool CheckGameWin();
    bool Clickable() const { return !isWin && !autoPlaying; }
    int GetDeckCount() const { return static_cast<int>(deck.size()); }
    const std::vector<CardBase*>& Deck() const { return deck; }
    void ChangePortraitLayout();
    void RefreshCards();
    // The table is settled: no deal, load or wand step is half done, so it may be saved.
    bool IsSettled() const { return !gameInit && !mDealing && !mLoading; }
    bool IsDealing() const { return mDealing; }

    // --- hints ---
    void ShowHint();
    void DoShowHint(bool isAuto);
    bool ShowSmartMoveHint(bool isAuto, bool onlyForTest);
    void PlayShowHintAni(const std::vector<CardBase*>& cards, CardSlot* target, bool isAuto);
    void PlayShiningHintAni(int width, int height, engine::Vec3 position);
    void ResetHintCards();
    void ResetAutoHintCardTimer();
    void SettingAutoHintSwitch(bool isOn);
    std::string GetGameLayoutData() const;
    // What the last hint search found (the cards and their target), for the view and tests.
    struct HintFound {
        int step = 0;  // 1 to 6; 0 for none
        std::vector<CardBase*> cards;
        CardSlot* target = nullptr;
        bool shineStock = false;
    };
    const HintFound& LastHint() const { return mLastHint; }
    // The search alone, showing nothing and counting nothing.
    HintFound FindHint() const;

    // --- auto-complete and wand ---
    bool CheckGamePoint();
    void PlayAutoPlayEffect(CardSite* site, KelvaraGame::Define::CardSuit suit, int index);
    // The wand is offered only while some column holds a face-down card.
    bool CanUseMagicWand() const;
    void ShowMagicWandEffect();
    CardBase* GetMagicCard() const;
    static std::vector<CardBase*> GetStreakCard(const CardBase* sourceCard,
                                                const std::vector<CardBase*>& cardList, bool isUp,
                                                bool sameSuit);

    // --- saved table ---
    void SaveGameState();
    void SaveHistory();
    void SetEmptyHistory();
    bool LoadGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitCardObject();
    void ResetCardsState();
    void ShowCards();
    void BeginDeal(const CardSolvableRound& round);
    engine::Task<> DoStartNewGame(CardSolvableRound round);
    engine::Task<> DoLoadGame(std::vector<std::string> texts);
    engine::Task<> CheckHintTimer();
    engine::Task<> DoAutoPlaying();
    engine::Task<> PlayMagiceCardMove(CardBase* magicCard);
    void StartHintTimer();
    void StopHintTimer();
    void ResetCombo();
    void OnCardSiteIn();
    void SetWinData();
    void PutAway(CardSlot* from, CardSite* to, CardBase* card, int& effectIndex);
    std::vector<std::string> PileKeys() const;

    HintFound mLastHint;
    bool mDealing = false;
    bool mLoading = false;
    std::vector<engine::NoticeToken> mTokens;
    std::vector<std::unique_ptr<MoveCardCtrl>> mAutoMoves;
};

}  // namespace SolitaireReefholm
