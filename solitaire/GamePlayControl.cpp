#include "solitaire/GamePlayControl.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/GameHooks.h"
#include "solitaire/MoveCardCtrl.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"

namespace SolitaireReefholm {

using engine::GameObject;
using engine::TimedTasks;
using KelvaraGame::EventDefine;
using namespace KelvaraGame::Define;

GamePlayControl* GamePlayControl::instance = nullptr;

namespace {

SettingData& Settings() {
    static SettingData fallback;
    ClientManager* cm = ClientManager::Instance();
    return cm ? cm->SettingData() : fallback;
}

int RoundOrder() {
    DataStatistics* ds = DataStatistics::Instance();
    return ds ? ds->roundOrder() : 0;
}

std::optional<std::string> LoadText(const std::string& path) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return std::nullopt;
    return asset->text();
}

}  // namespace

bool GamePlayControl::Draw3() const {
    return Settings().draw3 != 0;
}
bool GamePlayControl::LeftHand() const {
    return Settings().leftHand == 1;
}
bool GamePlayControl::AutoGuide() const {
    return Settings().autoGuide == 1;
}

GamePlayControl::GamePlayControl() = default;
GamePlayControl::~GamePlayControl() = default;

void GamePlayControl::Awake() {
    instance = this;
    // The rules announce "continue_game" through the hooks; the table hears it on the bus.
    GameHooks::SetBroadcast([](std::string_view m) { Messenger::Broadcast(std::string(m)); });
    if (SolvableData::Instance().levelList.empty() && !SolvableData::Instance().Init(LoadText, 0))
        engine::Log::Error("the level catalogue could not be loaded");
    gameInit = true;
    hintCtrl = std::make_unique<HintMoveCtrl>();
    InitCardObject();

    mTokens.push_back(Messenger::AddListener<>(EventDefine::PAUSE_GAME, [this] { SaveGameState(); }));
    for (const char* m :
         {EventDefine::CARD_DRAWED, EventDefine::CARD_MOVE_FROM_SITE, EventDefine::CARD_REVERSED})
        mTokens.push_back(Messenger::AddListener<>(m, [this] { ResetCombo(); }));
    mTokens.push_back(Messenger::AddListener<>(EventDefine::CARD_MOVE_TO_SITE, [this] { OnCardSiteIn(); }));
    mTokens.push_back(Messenger::AddListener<>(EventDefine::CONTINUE_GAME, [this] {
        StopHintTimer();
        StartHintTimer();
    }));
    if (ClientManager* cm = ClientManager::Instance()) {
        mTokens.push_back(cm->leftHandChangeEvent.Add([this] { ChangePortraitLayout(); }));
        // A draw-mode change can make the waiting offer wrong, or a new offer right.
        mTokens.push_back(cm->draw3ChangeEvent.Add([this] { CheckGamePoint(); }));
    }
}

void GamePlayControl::Start() {
    TableSeam::Call<&TableServices::resultAnimInit>();
}

void GamePlayControl::Update() {
    hintCtrl->OnUpdate();
#ifdef TIDEMOOR_DEV_TOOLS
    if (devKeys && engine::Input::GetKeyDown(engine::Key::G))
        TableSeam::Call<&TableServices::testSetCardPos>();
#endif
}

void GamePlayControl::OnDestroy() {
    TimedTasks::Stop(flowTag);
    TimedTasks::Stop(hintTag);
    mTokens.clear();
    if (instance == this) instance = nullptr;
    MoveRule::Instance().allCardSlot.clear();
}

// --- cards and layout ---

void GamePlayControl::InitCardObject() {
    GameObject* pilesParent = uiRoot ? uiRoot : gameObject();
    MoveRule::Instance().Init(this, pilesParent);
    cardDraw = MoveRule::Instance().GetCardDraw();
    cardDeck = MoveRule::Instance().GetCardDeck();
    cardSiteList = MoveRule::Instance().GetCardSites();
    cardAnchorList = MoveRule::Instance().GetCardAnchor();
    // The placeholder pile is never placed; it stays out of sight.
    MoveRule::Instance().Get(emptyIndex)->gameObject()->SetActive(false);

    if (!uiCardsContainerGo) uiCardsContainerGo = GameObject::Create("Cards", gameObject());
    const std::string back = Settings().skin.cardBack;
    const int styleId = Settings().skin.id;
    deck.clear();
    for (int s = 0; s < 4; ++s) {
        for (int r = 1; r <= 13; ++r) {
            CardBase* card = CardBase::Create(uiCardsContainerGo, false);
            card->SetCard(s, r, false);
            card->SetCardBack(back);
            card->style = styleId;
            deck.push_back(card);
        }
    }
    ChangePortraitLayout();
    RefreshCards();
}

void GamePlayControl::ChangePortraitLayout() {
    if (allCardSlot.size() < 14) return;
    const bool left = LeftHand();
    auto place = [&](CardSlot* pile, int anchor) { pile->SetParent(allCardSlot[anchor]); };
    place(cardDeck, left ? 0 : 6);
    place(cardDraw, left ? 2 : 5);
    for (int i = 0; i < 4; ++i) place(cardSiteList[i], left ? 3 + i : i);
    for (int i = 0; i < 7; ++i) place(cardAnchorList[i], 7 + i);
    ResetHintCards();
}

void GamePlayControl::RefreshCards() {
    cardDeck->Refresh();
    cardDraw->Refresh();
    for (CardSite* s : cardSiteList) s->Refresh();
    for (CardAnchor* a : cardAnchorList) a->Refresh();
}

void GamePlayControl::ResetCardsState() {
    for (CardBase* c : deck) {
        engine::Tweens::Kill(c->transform());
        c->transform()->setLocalPosition({});
        c->myPosition = c->GetPosition();
        c->Flip(false, 0);
        c->SetSlot(nullptr);
        c->SetIdle();
    }
}

void GamePlayControl::ShowCards() {
    uiCardsContainerGo->SetActive(true);
    for (CardBase* c : deck) c->Show(true);
}

// --- deals ---

void GamePlayControl::ResumeGame() {
    if (mDealing || mLoading) return;
    if (LoadGame()) {
        cardCombo = 0;
    } else {
        TimedTasks::Delay(
            1.0, [this] { AutoStartGame(); }, flowTag, this);
    }
    StopHintTimer();
    ResetAutoHintCardTimer();
}

void GamePlayControl::AutoStartGame() {
    Stats::Instance().SetGameStartReason(Stats::REASON_HOME);
    StartNewGame();
}

void GamePlayControl::StartNewGame() {
    if (mDealing) {
        engine::Log::Warning("a deal is being dealt; the new deal waits for it");
        return;
    }
    cardCombo = 0;
    gameDateTime = engine::WallClock::NowLocal();
    auto round = SolvableData::Instance().GetNormalRoundByOrder(RoundOrder());
    if (!round) {
        engine::Log::Error("no catalogue level to deal");
        return;
    }
    Messenger::Broadcast<int, LevelType>(EventDefine::START_GAME, round->levelId, NORMAL);
    TableAnalytics("SendGameStartEvent", round->roundId, "false");
    BeginDeal(*round);
}

void GamePlayControl::DevStartLevel(int levelId) {
    if (mDealing) return;
    auto round = SolvableData::Instance().GetNormalRoundById(levelId);
    if (!round) {
        engine::Log::Error("no catalogue level " + std::to_string(levelId));
        return;
    }
    cardCombo = 0;
    gameDateTime = engine::WallClock::NowLocal();
    Messenger::Broadcast<int, LevelType>(EventDefine::START_GAME, round->levelId, NORMAL);
    BeginDeal(*round);
}

void GamePlayControl::RestartGame() {
    if (mDealing) {
        engine::Log::Warning("a deal is being dealt; the replay waits for it");
        return;
    }
    cardCombo = 0;
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    DataStatistics* ds = DataStatistics::Instance();
    if (!ds || ds->lastPlayLevelType() != NORMAL) return;
    auto round = SolvableData::Instance().GetNormalRoundById(ds->lastPlayLevelId());
    if (!round) return;
    Stats::Instance().SetGameStartReason(Stats::REASON_REPEAT);
    Messenger::Broadcast<int, LevelType>(EventDefine::START_GAME, ds->lastPlayLevelId(),
                                         ds->lastPlayLevelType());
    TableAnalytics("SendGameStartEvent", round->roundId, "true");
    // Held as dealing from now on, so a second press cannot queue another replay.
    mDealing = true;
    TimedTasks::Stop(flowTag);
    auto start = [this, r = *round] { BeginDeal(r); };
    if (TableSeam::Has<&TableServices::waitForInterstitial>())
        TableSeam::Call<&TableServices::waitForInterstitial>(start);
    else {
        // Logs the missing wire-up; the replay still deals.
        TableSeam::Call<&TableServices::waitForInterstitial>(nullptr);
        start();
    }
    StopHintTimer();
    ResetAutoHintCardTimer();
}

void GamePlayControl::SetGameFail() {
    TotalStats::Instance().SetGameStats(Draw3() ? 1 : 0, false, 0, 0, 0);
}

std::optional<CardSolvableRound> GamePlayControl::GetCurrentRound() const {
    DataStatistics* ds = DataStatistics::Instance();
    if (!ds || ds->lastPlayLevelType() != NORMAL) return std::nullopt;
    return SolvableData::Instance().GetNormalRoundById(ds->lastPlayLevelId());
}

void GamePlayControl::BeginDeal(const CardSolvableRound& round) {
    // Whatever the last deal still had pending (a wand flight, a win's celebration, an
    // auto-play) belongs to that deal.
    TimedTasks::Stop(flowTag);
    mDealing = true;
    currentLevelId = round.levelId;
    TimedTasks::Run(DoStartNewGame(round), flowTag, this);
}

engine::Task<> GamePlayControl::DoStartNewGame(CardSolvableRound round) {
    ResetAutoHintCardTimer();
    StopHintTimer();
    StartHintTimer();
    Stats& stats = Stats::Instance();
    stats.Pause();
    gameInit = false;
    isWin = false;
    autoPlaying = true;
    stats.Reset();
    // The table saved for the last deal is no longer this deal; a quit while dealing
    // brings this level back from the start.
    SetEmptyHistory();
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    ResetHintCards();

    cardDraw->Clear();
    cardDeck->Clear();
    movingList.clear();
    mAutoMoves.clear();
    ShowCards();
    ResetCardsState();
    for (CardSite* s : cardSiteList) s->Clear();
    for (CardAnchor* a : cardAnchorList) a->Clear();

    // The level's shuffle, exactly as the catalogue was made from it.
    engine::RandomGenerator rng;
    std::vector<CardBase*> dealList;
    for (const CardModel& m : ShuffledDeckForLevel(round.levelId, rng))
        dealList.push_back(deck[DeckIndexOf(m.suit, m.rank)]);

    dealCardAni->StartDeal(std::move(dealList), cardDeck, cardAnchorList, round, flowTag);
    co_await engine::WaitUntil([this] { return dealCardAni->finish; });

    for (CardAnchor* a : cardAnchorList) a->SetRefresh();
    cardDeck->SetRefresh();
    ISaveStore& store = GameHooks::Store();
    store.Save(Stats::saveDataName, "");
    MoveHistory::Instance().Clear();
    store.Save(cardDeck->type, cardDeck->ToJsonString());
    for (CardAnchor* a : cardAnchorList) store.Save(a->type, a->ToJsonString());
    Messenger::Broadcast(EventDefine::START_GAME_ANIM_FINISHED);
    autoPlaying = false;
    mDealing = false;
    SaveHistory();
}

// --- undo, win, combo ---

void GamePlayControl::UndoMove() {
    if (autoPlaying || isWin || mDealing || mLoading) return;
    Move move;
    if (!MoveHistory::Instance().Pop(move)) return;
    Messenger::Broadcast(EventDefine::CARD_REVERSED);
    CardSlot* target = MoveRule::Instance().Get(move.to);
    if (!target) return;
    if (move.score > 0) {
        Stats::Instance().MinusScore(move.score);
        if (CardBase* top = target->GetTopCard()) top->ShowScore(-move.score);
    }
    target->ReverseMove(move);
}

bool GamePlayControl::CheckGameWin() {
    if (isWin) return true;
    for (CardSite* s : cardSiteList) {
        CardBase* top = s->GetTopCard();
        if (!top || top->rank != 13) return false;
    }
    isWin = true;
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    const auto round = GetCurrentRound();
    const std::string gameId = round ? round->roundId : MakeRoundId(currentLevelId, NORMAL);
    TableAnalytics("SendGameWinEvent", gameId);
    TableAnalytics("SendGameFinishEvent", gameId, "win");
    SetWinData();
    TimedTasks::Delay(
        0.8, [] { TableSeam::Call<&TableServices::playResultAnim>(); }, flowTag, this);
    StopHintTimer();
    ResetAutoHintCardTimer();
    return true;
}

void GamePlayControl::SetWinData() {
    SetEmptyHistory();
    Stats& stats = Stats::Instance();
    stats.Pause();
    stats.SetWin();
    TotalStats::Instance().SetGameStats(Draw3() ? 1 : 0, true, stats.score, stats.moves, stats.timeElapse);
}

void GamePlayControl::ResetCombo() {
    if (!autoPlaying) cardCombo = 0;
}

void GamePlayControl::OnCardSiteIn() {
    if (!autoPlaying) cardCombo += 1;
}

// --- saved table ---

std::vector<std::string> GamePlayControl::PileKeys() const {
    std::vector<std::string> keys;
    for (CardAnchor* a : cardAnchorList) keys.push_back("SaveHistory_" + a->type);
    for (CardSite* s : cardSiteList) keys.push_back("SaveHistory_" + s->type);
    keys.push_back("SaveHistory_" + cardDraw->type);
    keys.push_back("SaveHistory_" + cardDeck->type);
    return keys;
}

void GamePlayControl::SaveGameState() {
    Stats::Instance().Pause();
    // Only a settled table is written: a half-dealt or half-loaded one would come back broken.
    if (IsSettled() && !isWin) SaveHistory();
    StopHintTimer();
    ResetAutoHintCardTimer();
}

void GamePlayControl::SaveHistory() {
    ISaveStore& store = GameHooks::Store();
    store.Save(Stats::saveDataName, Stats::Instance().ToJsonString());
    for (CardAnchor* a : cardAnchorList) store.Save("SaveHistory_" + a->type, a->ToJsonString());
    for (CardSite* s : cardSiteList) store.Save("SaveHistory_" + s->type, s->ToJsonString());
    store.Save("SaveHistory_" + cardDraw->type, cardDraw->ToJsonString());
    store.Save("SaveHistory_" + cardDeck->type, cardDeck->ToJsonString());
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", gameDateTime.month, gameDateTime.day,
                  gameDateTime.year);
    store.Save(levelKey, std::to_string(currentLevelId));
    store.Save(dateKey, date);
}

void GamePlayControl::SetEmptyHistory() {
    ISaveStore& store = GameHooks::Store();
    for (const std::string& key : PileKeys()) store.Save(key, "");
    store.Save(dateKey, "");
    store.Save(levelKey, "");
    store.Save(MoveHistory::saveKey, "");
    store.Save(Stats::saveDataName, "");
}

namespace {

bool ReadDate(const std::string& text, engine::LocalDateTime& out) {
    int m = 0, d = 0, y = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &m, &d, &y, &tail) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1) return false;
    out = engine::LocalDateTime{};
    out.year = y;
    out.month = m;
    out.day = d;
    return true;
}

// What the table of a real deal always shows; a text that breaks it was not written by us.
std::string CheckTable(const TableModel& t) {
    std::set<int> seen;
    for (int p = 0; p < pileCount; ++p) {
        for (const CardModel& c : t.piles[p]) {
            if (c.suit < 0 || c.suit > 3 || c.rank < 1 || c.rank > 13)
                return "a card that is not in the pack";
            if (!seen.insert(DeckIndexOf(c.suit, c.rank)).second) return "a card twice";
        }
    }
    if (seen.size() != 52) return "not 52 cards";
    for (int p = 0; p < 4; ++p)
        for (size_t i = 0; i < t.piles[p].size(); ++i)
            if (t.piles[p][i].rank != static_cast<int>(i) + 1 || t.piles[p][i].suit != t.piles[p][0].suit)
                return "a foundation out of order";
    for (int p = anchorIndex; p < pileCount; ++p) {
        const auto& col = t.piles[p];
        for (size_t i = 1; i < col.size(); ++i) {
            if (!col[i - 1].flip) continue;
            if (!col[i].flip) return "a face-down card above a face-up one";
            if (col[i].rank != col[i - 1].rank - 1 || !IsOppositeColour(col[i].suit, col[i - 1].suit))
                return "a face-up run out of order";
        }
    }
    return {};
}

}  // namespace

bool GamePlayControl::LoadGame() {
    ISaveStore& store = GameHooks::Store();
    auto read = [&](const std::string& key) { return store.Load(key).value_or(""); };
    const std::string stats = read(Stats::saveDataName);
    if (stats.empty()) return false;
    // Stock, waste, the columns, then the foundations: the order the records are read in.
    std::vector<std::pair<CardSlot*, std::string>> piles;
    piles.push_back({cardDeck, read("SaveHistory_" + cardDeck->type)});
    piles.push_back({cardDraw, read("SaveHistory_" + cardDraw->type)});
    for (CardAnchor* a : cardAnchorList) piles.push_back({a, read("SaveHistory_" + a->type)});
    for (CardSite* s : cardSiteList) piles.push_back({s, read("SaveHistory_" + s->type)});
    for (const auto& p : piles)
        if (p.second.empty()) return false;
    engine::LocalDateTime date;
    if (!ReadDate(read(dateKey), date)) return false;

    // The texts must make a table a real deal can reach, of a level the catalogue has.
    std::string why;
    TableModel check;
    for (const auto& p : piles)
        if (!check.PileFromJsonString(p.first->anchorIndex, p.second))
            why = "unreadable pile " + p.first->type;
    const std::string levelText = read(levelKey);
    int level = 0;
    if (why.empty() && (std::sscanf(levelText.c_str(), "%d", &level) != 1 ||
                        !SolvableData::Instance().GetNormalRoundById(level)))
        why = "no catalogue level '" + levelText + "'";
    if (why.empty()) why = CheckTable(check);
    Stats probe;
    if (why.empty() && !probe.FromJsonString(stats)) why = "unreadable numbers";
    if (!why.empty()) {
        engine::Log::Error("saved table discarded (" + why + "); a new deal starts");
        // Kept aside for a look, and blanked so it is not read again.
        for (const std::string& key : PileKeys()) {
            store.Save(key + ".corrupt", read(key));
            store.Save(key, "");
        }
        store.Save(Stats::saveDataName, "");
        return false;
    }

    gameDateTime = date;
    currentLevelId = level;
    gameInit = false;
    mLoading = true;
    std::vector<std::string> texts;
    for (const auto& p : piles) texts.push_back(p.second);
    texts.push_back(stats);
    TimedTasks::Stop(flowTag);
    TimedTasks::Run(DoLoadGame(std::move(texts)), flowTag, this);
    return true;
}

engine::Task<> GamePlayControl::DoLoadGame(std::vector<std::string> texts) {
    isWin = false;
    autoPlaying = false;
    movingList.clear();
    mAutoMoves.clear();
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    ShowCards();
    co_await engine::NextFrame();
    ResetCardsState();
    for (CardSlot* s : MoveRule::Instance().allCardSlot) s->Clear();
    cardDeck->FromJsonString(texts[0], deck);
    cardDraw->FromJsonString(texts[1], deck);
    for (int i = 0; i < 7; ++i) {
        CardAnchor* a = cardAnchorList[i];
        a->FromJsonString(texts[2 + i], deck);
        if (CardBase* top = a->GetTopCard(); top && !top->flip) {
            top->Flip(true, 0);
            top->clickable = true;
        }
    }
    for (int i = 0; i < 4; ++i) cardSiteList[i]->FromJsonString(texts[9 + i], deck);
    Stats& stats = Stats::Instance();
    stats.Pause();
    stats.FromJsonString(texts[13]);
    mLoading = false;
    StopHintTimer();
    StartHintTimer();
    // A table left with every column card face up gets its offer back.
    CheckGamePoint();
}

}  // namespace SolitaireReefholm
