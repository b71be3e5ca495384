#pragma once
// The controller of play: owns the one table of the game (a TableModel) that every rule asks
// and every move changes, makes the 52 cards once, places the fourteen piles that show the
// table for either hand, deals, resumes and restarts deals, keeps the combo counter, detects
// the win, looks for hints, offers auto-complete, plays the magic wand and saves the table.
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
#include "solitaire/TableModel.h"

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
    // The table: the piles show it, the saved table is written from it and read into it.
    TableModel model;

    // The card object of a card of the table (the deck holds them in pack order).
    CardBase* CardOf(const CardModel& card) const;
    // Every pile takes the table's cards; they are laid out at the next layout.
    void ShowTable();
    // Plays a move on the table and records it in the undo history; answers the recorded
    // move with its score. The caller has asked the table whether the move is allowed.
    Move PlayRun(int from, int count, int to);
    // Draws from the stock, or turns the waste back into it; false (nothing changed or
    // recorded) when the table does not allow it.
    bool PlayDraw(Move& out);
    bool PlayRecycle(Move& out);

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
    // The top row's upper card edge, a world position above the first anchor.
    engine::Vec3 TableTop() const;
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
    // Each writes its records in one store transaction.
    void SaveGameState();
    void SaveHistory();
    void SetEmptyHistory();
    // Reads the saved table into the table, checking everything, and starts the scene's
    // rebuild. A table the rules refuse is kept aside under each key + ".corrupt" and the
    // same level is dealt afresh when the game resumes.
    bool LoadGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Back from the background: the deal's clock runs again.
    void OnApplicationPause(bool paused) override;

private:
    void InitCardObject();
    void ResetCardsState();
    void ShowCards();
    void BeginDeal(const CardSolvableRound& round);
    // Deals round as a new game (the start message, the analytics).
    void StartRound(const CardSolvableRound& round);
    // Stops what the last deal or load still had pending.
    void StopFlow();
    engine::Task<> DoStartNewGame(CardSolvableRound round);
    engine::Task<> DoLoadGame(std::string stats);
    engine::Task<> CheckHintTimer();
    engine::Task<> DoAutoPlaying();
    engine::Task<> PlayMagiceCardMove(CardBase* magicCard);
    // A deal whose clock had started (a move was made) runs it again after a pause; one not
    // yet played waits for its first move.
    void ResumeClock();
    void StartHintTimer();
    void StopHintTimer();
    void ResetCombo();
    void OnCardSiteIn();
    void SetWinData();
    void PutAway(CardSlot* from, CardSite* to, CardBase* card, int& effectIndex);
    // The saved table's pile keys ("SaveHistory_CardAnchor_7") and all its keys.
    std::vector<std::string> PileKeys() const;
    std::vector<std::string> TableKeys() const;
    // Sets the table's records, or blanks them, without saving.
    void WriteTable();
    void BlankTable();
    // Keeps a refused saved table aside and blanks it.
    void SetAsideTable(const std::string& why);

    HintFound mLastHint;
    bool mDealing = false;
    bool mLoading = false;
    // Leaving the table or loading another one turns in a wand still waiting to strike.
    int mWandTicket = 0;
    // The level a refused saved table was dealt from, dealt afresh by the next resume.
    std::optional<CardSolvableRound> mAfresh;
    std::vector<engine::ListenerToken> mTokens;
    std::vector<std::unique_ptr<MoveCardCtrl>> mAutoMoves;
};

}  // namespace SolitaireReefholm
