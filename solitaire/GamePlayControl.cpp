#include "solitaire/GamePlayControl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/MoveCardCtrl.h"
#include "solitaire/PileLayout.h"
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

void GamePlayControl::OnApplicationPause(bool paused) {
    if (!paused) ResumeClock();
}

void GamePlayControl::ResumeClock() {
    Stats& stats = Stats::Instance();
    if (IsSettled() && !isWin && stats.pause && stats.moves > 0) stats.StartCounting();
}

void GamePlayControl::OnDestroy() {
    TimedTasks::Stop(flowTag);
    TimedTasks::Stop(hintTag);
    mTokens.clear();
    if (instance == this) instance = nullptr;
    MoveRule::Instance().Clear();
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
    for (CardSlot* pile : MoveRule::Instance().allCardSlot) {
        const int anchor = AnchorForPile(pile->anchorIndex, left);
        if (anchor >= 0) pile->SetParent(allCardSlot[anchor]);
    }
    ResetHintCards();
}

engine::Vec3 GamePlayControl::TableTop() const {
    engine::Vec3 top;
    bool any = false;
    for (const GameObject* anchor : allCardSlot) {
        const engine::Vec3 edge = MoveRule::OffsetPosition(anchor, {0, cardHeight / 2, 0});
        if (!any || edge.y > top.y) top = edge;
        any = true;
    }
    return top;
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

CardBase* GamePlayControl::CardOf(const CardModel& card) const {
    const int i = DeckIndexOf(card.suit, card.rank);
    return i >= 0 && i < static_cast<int>(deck.size()) ? deck[i] : nullptr;
}

void GamePlayControl::ShowTable() {
    for (CardSlot* pile : MoveRule::Instance().allCardSlot) {
        pile->ShowPile();
        pile->SetRefresh();
    }
}

Move GamePlayControl::PlayRun(int from, int count, int to) {
    MoveHistory::Instance().Add(model.MoveRun(from, count, to));
    return MoveHistory::Instance().moveList.back();
}

bool GamePlayControl::PlayDraw(Move& out) {
    if (!model.Draw(Draw3(), out)) return false;
    MoveHistory::Instance().Add(out);
    out = MoveHistory::Instance().moveList.back();
    return true;
}

bool GamePlayControl::PlayRecycle(Move& out) {
    if (!model.Recycle(out)) return false;
    MoveHistory::Instance().Add(out);
    out = MoveHistory::Instance().moveList.back();
    return true;
}

// --- deals ---

void GamePlayControl::ResumeGame() {
    if (mDealing || mLoading) return;
    if (LoadGame()) {
        cardCombo = 0;
    } else {
        // No table to go on with: what is laid out is a finished deal, which the wait before
        // the next one must not show.
        if (uiCardsContainerGo) uiCardsContainerGo->SetActive(false);
        TimedTasks::Delay(
            1.0,
            [this] {
                if (!mAfresh) return AutoStartGame();
                const CardSolvableRound round = *mAfresh;
                mAfresh.reset();
                Stats::Instance().SetGameStartReason(Stats::REASON_HOME);
                StartRound(round);
            },
            flowTag, this);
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
    auto round = SolvableData::Instance().GetNormalRoundByOrder(RoundOrder());
    if (!round) {
        engine::Log::Error("no catalogue level to deal");
        return;
    }
    StartRound(*round);
}

void GamePlayControl::StartRound(const CardSolvableRound& round) {
    cardCombo = 0;
    gameDateTime = engine::WallClock::NowLocal();
    Messenger::Broadcast<int, LevelType>(EventDefine::START_GAME, round.levelId, NORMAL);
    TableAnalytics("SendGameStartEvent", round.roundId, "false");
    BeginDeal(round);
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
    TableAnalytics("SendGameStartEvent", round->roundId, "false");
    // Held as dealing from now on, so a second press cannot queue another replay.
    StopFlow();
    mDealing = true;
    // The ad step may outlast the table; the deal then has nobody to deal to.
    auto start = [self = engine::Handle<GamePlayControl>(this), r = *round] {
        if (GamePlayControl* table = self.get()) table->BeginDeal(r);
    };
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

void GamePlayControl::StopFlow() {
    TimedTasks::Stop(flowTag);
    // A table half rebuilt is no longer coming back.
    mLoading = false;
}

void GamePlayControl::BeginDeal(const CardSolvableRound& round) {
    // Whatever the last deal or load still had pending (a wand flight, a win's celebration,
    // an auto-play, a rebuild) belongs to that one.
    StopFlow();
    mAfresh.reset();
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
    // The table saved for the last deal is no longer this deal. Its level alone stays, so a
    // quit or a kill while dealing brings this level back from the start, not the next one.
    BlankTable();
    engine::PlayerPrefs::SetString(levelKey, std::to_string(round.levelId));
    engine::PlayerPrefs::Save();
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    ResetHintCards();

    movingList.clear();
    mAutoMoves.clear();
    ShowCards();
    ResetCardsState();
    for (CardSlot* s : MoveRule::Instance().allCardSlot) s->Clear();

    // The level's shuffle, exactly as the catalogue was made from it: the table is dealt at
    // once and the animation brings its cards in.
    engine::RandomGenerator rng;
    const std::vector<CardModel> shuffled = ShuffledDeckForLevel(round.levelId, rng);
    model = DealTable(round, DeriveStock(shuffled, round));
    std::vector<CardBase*> dealList;
    for (const CardModel& m : shuffled) dealList.push_back(CardOf(m));

    dealCardAni->StartDeal(std::move(dealList), cardDeck, cardAnchorList, round, flowTag);
    co_await engine::WaitUntil([this] { return dealCardAni->finish; });

    ShowTable();
    MoveHistory::Instance().Clear();
    // The stock and the columns as dealt, under their bare keys; nothing reads them.
    engine::PlayerPrefs::SetString(cardDeck->type, cardDeck->ToJsonString());
    for (CardAnchor* a : cardAnchorList) engine::PlayerPrefs::SetString(a->type, a->ToJsonString());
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
    if (!model.IsWon()) return false;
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
    // The blanked table, the won game's record and its reward are saved together.
    BlankTable();
    Stats& stats = Stats::Instance();
    stats.Pause();
    stats.SetWin();
    TotalStats::Instance().SetGameStats(Draw3() ? 1 : 0, true, stats.score, stats.moves, stats.timeElapse);
    TableSeam::Call<&TableServices::recordWinReward>();
    engine::PlayerPrefs::Save();
}

void GamePlayControl::ResetCombo() {
    if (!autoPlaying) cardCombo = 0;
}

void GamePlayControl::OnCardSiteIn() {
    if (!autoPlaying) cardCombo += 1;
}

// --- saved table ---

namespace {

std::string Read(const std::string& key) {
    return engine::PlayerPrefs::GetString(key, "");
}
void Write(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
}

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

// The thirteen saved piles in the order they are written: columns, foundations, waste, stock.
constexpr std::array<int, 13> kSavedPiles = {7, 8, 9, 10, 11, 12, 13, 0, 1, 2, 3, drawIndex, deckIndex};

std::string PileRecord(int pile) {
    return "SaveHistory_" + TableModel::PileKey(pile);
}

// The level is written as its plain decimal digits; any other text names no level.
std::optional<CardSolvableRound> ReadLevel(const std::string& text) {
    int level = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return SolvableData::Instance().GetNormalRoundById(level);
}

}  // namespace

std::vector<std::string> GamePlayControl::PileKeys() const {
    std::vector<std::string> keys;
    for (int p : kSavedPiles) keys.push_back(PileRecord(p));
    return keys;
}

std::vector<std::string> GamePlayControl::TableKeys() const {
    std::vector<std::string> keys = PileKeys();
    keys.insert(keys.begin(), Stats::saveDataName);
    keys.push_back(levelKey);
    keys.push_back(dateKey);
    return keys;
}

void GamePlayControl::SaveGameState() {
    ++mWandTicket;
    Stats::Instance().Pause();
    // Only a settled table is written: a half-dealt or half-loaded one would come back broken.
    if (IsSettled() && !isWin) SaveHistory();
    StopHintTimer();
    ResetAutoHintCardTimer();
}

void GamePlayControl::WriteTable() {
    Write(Stats::saveDataName, Stats::Instance().ToJsonString());
    for (int p : kSavedPiles) Write(PileRecord(p), model.PileToJsonString(p));
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", gameDateTime.month, gameDateTime.day,
                  gameDateTime.year);
    Write(levelKey, std::to_string(currentLevelId));
    Write(dateKey, date);
}

void GamePlayControl::SaveHistory() {
    WriteTable();
    engine::PlayerPrefs::Save();
}

void GamePlayControl::BlankTable() {
    for (const std::string& key : PileKeys()) Write(key, "");
    Write(dateKey, "");
    Write(levelKey, "");
    Write(MoveHistory::saveKey, "");
    Write(Stats::saveDataName, "");
}

void GamePlayControl::SetEmptyHistory() {
    BlankTable();
    engine::PlayerPrefs::Save();
}

void GamePlayControl::SetAsideTable(const std::string& why) {
    // The level the table came from, else the level last played, comes back afresh.
    mAfresh = ReadLevel(Read(levelKey));
    if (!mAfresh) mAfresh = GetCurrentRound();
    engine::Log::Error("saved table set aside (" + why + "); " +
                       (mAfresh ? "level " + std::to_string(mAfresh->levelId) + " is dealt afresh"
                                : std::string("a new deal starts")));
    for (const std::string& key : TableKeys()) {
        const std::string text = Read(key);
        if (!text.empty()) Write(key + ".corrupt", text);
    }
    BlankTable();
    engine::PlayerPrefs::Save();
}

bool GamePlayControl::LoadGame() {
    mAfresh.reset();
    const std::string stats = Read(Stats::saveDataName);
    std::array<std::string, pileCount> texts;
    for (int p : kSavedPiles) texts[p] = Read(PileRecord(p));
    const std::string dateText = Read(dateKey), levelText = Read(levelKey);
    // A blank table is no table (none yet, or the last deal was won).
    const bool any = !stats.empty() || !dateText.empty() || !levelText.empty() ||
                     std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    if (!any) return false;
    // Only the level: its deal never settled; the same level is dealt from the start.
    if (!levelText.empty() && stats.empty() && dateText.empty() &&
        std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); })) {
        mAfresh = ReadLevel(levelText);
        engine::Log::Info("the deal of level " + levelText + " never settled; it is dealt afresh");
        return false;
    }

    // Everything is checked before anything is shown: a table a real deal can reach, of a
    // level the catalogue has, with its day and its numbers.
    std::string why;
    Stats probe;
    if (stats.empty() || !probe.FromJsonString(stats)) why = "unreadable numbers";
    TableModel read;
    if (why.empty()) why = read.ReadSavedTable(texts);
    engine::LocalDateTime date;
    if (why.empty() && !ReadDate(dateText, date)) why = "unreadable date '" + dateText + "'";
    const std::optional<CardSolvableRound> round = ReadLevel(levelText);
    if (why.empty() && !round) why = "no catalogue level '" + levelText + "'";
    // The cards must be the level's deal: a level cut short ("924" saved as "9") names another.
    // The very table this run holds, of its level, is one it dealt or already accepted.
    if (why.empty() && (read.piles != model.piles || round->levelId != currentLevelId)) {
        engine::RandomGenerator rng;
        if (const std::string notDealt = read.CheckPlayedFrom(DealLevel(*round, rng)); !notDealt.empty())
            why = "not a deal of level " + levelText + ": " + notDealt;
    }
    if (!why.empty()) {
        SetAsideTable(why);
        return false;
    }

    StopFlow();
    ++mWandTicket;
    // The undo history is kept in memory only; it fits no other table than the one it built.
    if (read.piles != model.piles) MoveHistory::Instance().Clear();
    model = std::move(read);
    gameDateTime = date;
    currentLevelId = round->levelId;
    gameInit = false;
    mLoading = true;
    TimedTasks::Run(DoLoadGame(stats), flowTag, this);
    return true;
}

engine::Task<> GamePlayControl::DoLoadGame(std::string stats) {
    isWin = false;
    autoPlaying = false;
    movingList.clear();
    mAutoMoves.clear();
    if (uiAutoComplete && uiAutoComplete->IsShow()) uiAutoComplete->Show(false, nullptr);
    ShowCards();
    co_await engine::NextFrame();
    ResetCardsState();
    ShowTable();
    Stats& numbers = Stats::Instance();
    numbers.Pause();
    numbers.FromJsonString(stats);
    mLoading = false;
    StopHintTimer();
    StartHintTimer();
    ResumeClock();
    // A table left with every column card face up gets its offer back.
    CheckGamePoint();
}

}  // namespace SolitaireReefholm
