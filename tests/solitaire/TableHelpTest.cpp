// The helps of the table: the hint search step by step, the auto-complete offer and its
// auto-play, the magic wand's card choice and move, the developer key, the game's clock.
#include "engine/Screen.h"
#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using test::C;
using test::Down;

// Fixture for tables laid out by hand. The tests name a few cards per pile, so the outcome of a
// search or an offer can be worked out from the piles in the test itself.
class HelpTest : public TableTest {
protected:
    // Lays piles out directly (only the cards named are on the table).
    void Place(const TableModel& t) {
        // A dealt table first, so the controller is in play, then these piles instead.
        if (ctrl->gameInit) Deal(1);
        // With the history emptied, an undo in a test can't reach back into the deal or an earlier
        // case, and a count of 0 means that the test itself recorded no move.
        MoveHistory::Instance().Clear();
        // Cards that are not named leave the table.
        for (CardBase* c : ctrl->deck) {
            // The whole deck is hidden and detached first, because the loop after ShowTable shows
            // just the cards it finds in a pile. Without this, cards of the previous table would
            // stay visible or keep their old slot.
            c->Show(false);
            c->SetSlot(nullptr);
        }
        ctrl->model = t;
        ctrl->ShowTable();
        for (CardSlot* s : MoveRule::Instance().allCardSlot)
            for (CardBase* c : s->cardStack) c->Show(true);
        Frames(2);
    }
    // Looks the card up in the live controller's deck, so a table must have been built. It returns
    // null when no card matches, and callers use the result unchecked.
    static CardBase* Card(int suit, int rank) {
        for (CardBase* c : GamePlayControl::instance->deck)
            if (c->suit == suit && c->rank == rank) return c;
        return nullptr;
    }
};

// One table and the hint expected from it. Step 0 means that no hint is found, and then the card
// and target fields are not read.
struct HintCase {
    const char* name;
    TableModel table;
    int step;
    int firstSuit, firstRank;  // first hinted card; -1 for a shine of the stock
    int target;                // pile index; -1 for none
};

// Builds a table from pairs of pile index and cards, listed from the bottom card to the top one.
// Piles 0 to 3 are the foundations, 5 the waste, 6 the stock and 7 onwards the columns. Piles not
// named stay empty, and a repeated index replaces the earlier cards.
TableModel Table(std::initializer_list<std::pair<int, std::vector<CardModel>>> piles) {
    TableModel t;
    for (const auto& [p, cards] : piles) t.piles[p] = cards;
    return t;
}

// Each table is built so that the expected step is the first to find something. The dead table
// must stay last, because another test takes it with back().
std::vector<HintCase> HintCases() {
    std::vector<CardModel> spades5;
    for (int r = 1; r <= 5; ++r) spades5.push_back(C(0, r));
    std::vector<HintCase> v;
    v.push_back(
        {"run over face-down onto column", Table({{7, {Down(0, 5), C(1, 9)}}, {8, {C(0, 10)}}}), 1, 1, 9, 8});
    // The ace of hearts is expected on pile 0, the first empty foundation: a foundation is not
    // bound to a suit by its index.
    v.push_back({"run over face-down to foundation", Table({{7, {Down(0, 5), C(1, 1)}}}), 1, 1, 1, 0});
    // Moving the nine turns no card over but empties its column, which is why this is found in
    // step 2 and not in step 1.
    v.push_back({"whole single column onto a card", Table({{7, {C(1, 9)}}, {8, {Down(2, 4), C(0, 10)}}}), 2,
                 1, 9, 8});
    v.push_back({"lone ace skips step 2, goes home in step 3", Table({{7, {C(1, 1)}}}), 3, 1, 1, 0});
    v.push_back({"waste top onto column", Table({{5, {C(1, 9)}}, {7, {Down(2, 3), C(0, 10)}}}), 4, 1, 9, 7});
    // The red four on top of the waste fits nowhere, while the nine under it would go on the black
    // ten. That card can't be moved yet, so the hint points at the stock instead of at a card.
    v.push_back({"a waste card below the top shines the stock",
                 Table({{5, {C(1, 9), C(3, 4)}}, {7, {Down(2, 3), C(0, 10)}}}), 4, -1, -1, -1});
    v.push_back({"a stock card shines the stock", Table({{6, {Down(1, 9)}}, {7, {Down(2, 3), C(0, 10)}}}), 4,
                 -1, -1, -1});
    // The five of spades comes down from the foundation onto the red six in pile 9. The red four
    // in pile 10 can then follow it and uncover its face-down card.
    v.push_back({"foundation card back to let a run follow",
                 Table({{0, spades5}, {9, {Down(2, 2), C(1, 6)}}, {10, {Down(2, 3), C(3, 4)}}}), 5, 0, 5, 9});
    // The spade foundation stands at two and its three lies under the two of hearts. Moving that
    // two onto the black three in pile 8 frees the three of spades.
    v.push_back(
        {"freeing the foundation's next card",
         Table({{0, {C(0, 1), C(0, 2)}}, {7, {Down(1, 12), C(0, 3), C(1, 2)}}, {8, {Down(1, 11), C(2, 3)}}}),
         6, 1, 2, 8});
    TableModel dead;
    // The face-up cards are the spades 2 to 8, all of one colour, so none goes on another. No ace
    // is face up for the empty foundations, no column is empty, and stock and waste hold nothing.
    for (int i = 0; i < 7; ++i) dead.piles[anchorIndex + i] = {Down(1, 13 - i), C(0, 2 + i)};
    v.push_back({"nothing to do", dead, 0, 0, 0, -1});
    return v;
}

TEST_F(HelpTest, TheHintSearchTriesItsStepsInOrder) {
    Build();
    for (const HintCase& c : HintCases()) {
        Place(c.table);
        const auto found = ctrl->FindHint();
        EXPECT_EQ(found.step, c.step) << c.name;
        if (c.step == 0) continue;
        if (c.firstRank < 0) {
            EXPECT_TRUE(found.shineStock) << c.name;
            continue;
        }
        // These checks are ASSERTs because the next lines read the first card and the target. A
        // failure here ends the whole test, not just this case.
        ASSERT_FALSE(found.cards.empty()) << c.name;
        EXPECT_EQ(found.cards.front(), Card(c.firstSuit, c.firstRank)) << c.name;
        ASSERT_TRUE(found.target) << c.name;
        EXPECT_EQ(found.target->anchorIndex, c.target) << c.name;
    }
}

// The three calls separate two effects. ShowSmartMoveHint with these arguments changes neither
// counter, DoShowHint(true) counts the dead game without the window, and ShowHint does both. The
// counts add up, hence 1 and then 2.
TEST_F(HelpTest, ADeadTableCountsADeadGameAndOnlyAManualHintOpensTheWindow) {
    Build();
    Place(HintCases().back().table);
    EXPECT_FALSE(ctrl->ShowSmartMoveHint(false, true));
    EXPECT_EQ(Stats::Instance().deadTimes, 0);
    EXPECT_EQ(noMoreMoveShown, 0);
    ctrl->DoShowHint(true);
    EXPECT_EQ(Stats::Instance().deadTimes, 1);
    EXPECT_EQ(noMoreMoveShown, 0);
    ctrl->ShowHint();
    EXPECT_EQ(Stats::Instance().deadTimes, 2);
    EXPECT_EQ(noMoreMoveShown, 1);
}

TEST_F(HelpTest, AHintOfThreeCardsFramesThemAndFliesCopiesToTheTarget) {
    Build();
    Place(Table({{7, {Down(0, 5), C(1, 9), C(0, 8), C(1, 7)}}, {8, {C(0, 10)}}}));
    ctrl->ShowHint();
    ASSERT_TRUE(ctrl->uiHint->IsShowing());
    EXPECT_EQ(ctrl->uiHint->GetSize().x, 180);
    EXPECT_EQ(ctrl->uiHint->GetSize().y, 460);
    // Face-up column cards lie 100 apart, so a run of three spans 200 from the nine to the seven.
    // Its middle, and so the frame's, is 100 below the nine.
    EXPECT_NEAR(ctrl->uiHint->transform()->position().y, Card(1, 9)->GetPosition().y - 100, 0.01);
    ASSERT_EQ(ctrl->hintCards.size(), 3u);
    EXPECT_EQ(Count("UseHint"), 1);
    // The copies take no touches; the cards stay where they are.
    const Vec3 nine = Card(1, 9)->GetPosition();
    // Enough frames for the hint to run out by itself. The real nine must then be where it was,
    // since the hint flies copies and makes no move.
    Frames(90);
    EXPECT_TRUE(ctrl->hintCards.empty());
    EXPECT_FALSE(ctrl->uiHint->IsShowing());
    EXPECT_EQ(Card(1, 9)->GetPosition(), nine);
}

TEST_F(HelpTest, TheIdleHintComesAfterTheDelayOnlyWithTheSettingOn) {
    int64_t now = 1'800'000'000'000;
    // The clock reads the local variable by reference, so adding to it moves time forward in
    // milliseconds without any waiting.
    engine::WallClock::SetForTest([&] { return now; });
    for (int setting : {0, 1}) {
        TearScene();
        autoGuide = setting;
        Build();
        Deal(1);
        // The first level: the idle hint waits 6 s.
        DataStatistics::Instance()->dataSave.roundOrder = 1;
        ctrl->SettingAutoHintSwitch(setting == 1);
        // 7 s is past the 6 s delay, so a missing hint in the first round is due to the setting
        // and not to too short a wait.
        now += 7'000;
        Frames(70);
        EXPECT_EQ(ctrl->uiHint->IsShowing(), setting == 1) << "autoGuide " << setting;
    }
}

// --- auto-complete ---

struct OfferCase {
    const char* name;
    bool draw3;
    TableModel table;
    bool offered;
};

TEST_F(HelpTest, AutoCompleteIsOfferedOnlyWhenTheRestCanBePlayedAlone) {
    // Deals all 52 cards from the king of spades down: the first go to the stock, the next to the
    // waste, the rest over the seven columns. With faceUp(10, 5, true), cards 0 to 9 are stock, 10
    // to 14 waste, and card 15, the jack of hearts, lies face down at the bottom of column 15 % 7
    // = 1.
    auto faceUp = [](int stock, int waste, bool oneDown) {
        TableModel t;
        int n = 0;
        for (int s = 0; s < 4; ++s)
            for (int r = 13; r >= 1; --r, ++n) {
                if (n < stock)
                    t.piles[deckIndex].push_back(Down(s, r));
                else if (n < stock + waste)
                    t.piles[drawIndex].push_back(C(s, r));
                else
                    t.piles[anchorIndex + n % 7].push_back(C(s, r, !(oneDown && n == stock + waste)));
            }
        return t;
    };
    // In draw-1 the size of stock and waste doesn't matter, only a face-down column card prevents
    // the offer. In draw-3 a single stock card or a second waste card is enough to prevent it,
    // because not every card can then be reached in turn.
    const std::vector<OfferCase> cases = {
        {"draw-1, stock and waste full", false, faceUp(10, 5, false), true},
        {"draw-1, a face-down column card", false, faceUp(10, 5, true), false},
        {"draw-3, two in the waste", true, faceUp(0, 2, false), false},
        {"draw-3, one in the waste", true, faceUp(0, 1, false), true},
        {"draw-3, one in the stock", true, faceUp(1, 0, false), false},
    };
    for (const auto& c : cases) {
        TearScene();
        Build(c.draw3);
        Place(c.table);
        EXPECT_EQ(ctrl->CheckGamePoint(), c.offered) << c.name;
        EXPECT_EQ(ctrl->uiAutoComplete->IsShow(), c.offered) << c.name;
    }
}

TEST_F(HelpTest, TheOfferIsTakenBackByAnUndoAndByADrawModeChange) {
    Build();
    // The last face-down card is under the queen; moving the queen onto the king turns it.
    Place(Table({{7, {Down(0, 1), C(1, 12)}}, {8, {C(0, 13)}}, {6, {Down(2, 5)}}}));
    // The queen's move turns the ace of spades, the last face-down column card. The stock card
    // doesn't block the offer because the table is built for draw-1.
    TapCard(Card(1, 12));
    Frames(30);
    EXPECT_TRUE(ctrl->uiAutoComplete->IsShow());
    ctrl->UndoMove();
    Frames(30);
    EXPECT_FALSE(ctrl->uiAutoComplete->IsShow());
    TapCard(Card(1, 12));
    Frames(30);
    ASSERT_TRUE(ctrl->uiAutoComplete->IsShow());
    // No frame runs between this call and the check, so the offer has to be withdrawn within the
    // call itself.
    ClientManager::Instance()->SetDraw3Data(1);
    EXPECT_FALSE(ctrl->uiAutoComplete->IsShow()) << "draw-3 with a card in the stock";
}

TEST_F(HelpTest, ConfirmedAutoPlayPutsEveryCardHomeWithEffectsOnEveryThirdCard) {
    Build();
    TableModel t;
    for (int r = 13; r >= 1; --r)
        for (int s = 0; s < 4; ++s) {
            // The twelve court cards go to the stock. Ranks 10 down to 1 fill four columns, which
            // leaves the aces on top, ready to go home.
            if (r > 10)
                t.piles[deckIndex].push_back(Down(s, r));
            else
                t.piles[anchorIndex + s].push_back(C(s, r));
        }
    Place(t);
    ASSERT_TRUE(ctrl->CheckGamePoint());
    // The columns hold same-suit runs here: the offer cares only for face-down cards.
    engine::Input::ClickAtCanvas({ctrl->uiAutoComplete->uiConfirm->transform()->position().x,
                                  ctrl->uiAutoComplete->uiConfirm->transform()->position().y});
    // The frame limit makes a stuck auto-play fail the next check instead of hanging the test.
    for (int i = 0; i < 2000 && !ctrl->isWin; ++i) Frames(1);
    EXPECT_TRUE(ctrl->isWin);
    Frames(60);
    int arrivals = 0, silent = 0;
    // rfind with position 0 matches at the start of the name alone, so this counts the sounds that
    // begin with CardSiteIn, whatever follows.
    for (const auto& s : sounds) arrivals += s.rfind("CardSiteIn", 0) == 0;
    // 18 is every third of 52 cards counted from the first: 0, 3, 6 and so on up to 51. With 14
    // arrival sounds, 4 are left without one.
    silent = 18 - arrivals;
    EXPECT_EQ(arrivals, 14);
    EXPECT_EQ(silent, 4);
    EXPECT_EQ(EffectPool::Instance().Made(EffectPool::CARD_SITE_IN) >= 1, true);
    EXPECT_EQ(celebrations, 1);
}

TEST_F(HelpTest, AutoPlayThatCannotReachAHomeCardGivesThePlayerTheTableBack) {
    Build();
    TableModel t;
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            // The other three suits are already home, so nothing can be played until the ace of
            // hearts turns up.
            if (s == 1)
                t.piles[deckIndex].push_back(Down(s, r));  // the ace of hearts is drawn first
            else
                t.piles[s].push_back(C(s, r));
        }
    Place(t);
    ASSERT_TRUE(ctrl->CheckGamePoint());
    // Draw-3 after the confirmation: every third card only, and the ace is never one of them.
    ctrl->uiAutoComplete->OnConfirmBtn();
    // The setting is written directly. SetDraw3Data would react to the change, as the test of the
    // withdrawn offer shows, while here auto-play has to run into it.
    ClientManager::Instance()->SettingData().draw3 = 1;
    for (int i = 0; i < 600 && ctrl->autoPlaying; ++i) Frames(1);
    EXPECT_FALSE(ctrl->autoPlaying);
    EXPECT_TRUE(ctrl->Clickable());
    EXPECT_TRUE(Logged("auto-play found no card"));
}

// --- magic wand ---

struct WandCase {
    const char* name;
    TableModel table;
    int suit, rank;
};

// The cases follow the wand's order of preference. In the first, the hidden seven of hearts fits
// on the black eight, the black six from the stock fits on the seven, and the five of hearts on
// the six. In the last, the ten at the bottom of pile 8 is taken, not the jack above it or the
// four in the later pile 9.
TEST_F(HelpTest, TheWandPicksTheMostUsefulHiddenCard) {
    const std::vector<WandCase> cases = {
        {"a chain from the stock reaches below it",
         Table({{7, {Down(1, 7), C(2, 12)}}, {8, {Down(3, 5), C(0, 8)}}, {9, {C(1, 5)}}, {6, {Down(2, 6)}}}),
         1, 7},
        {"a candidate with at most one card below",
         Table({{7, {Down(1, 7), Down(0, 6), C(2, 12)}}, {8, {Down(3, 5), C(0, 8)}}}), 1, 7},
        {"the foundation's next card under a column top of its suit",
         Table({{1, {C(1, 1), C(1, 2)}}, {7, {Down(1, 3), C(0, 9)}}, {8, {Down(2, 6), C(1, 4)}}}), 1, 3},
        {"otherwise the lowest hidden card of the first column with one",
         Table({{7, {C(0, 13)}}, {8, {Down(1, 10), Down(2, 11), C(0, 2)}}, {9, {Down(3, 4), C(2, 9)}}}), 1,
         10},
    };
    Build();
    for (const auto& c : cases) {
        Place(c.table);
        CardBase* chosen = ctrl->GetMagicCard();
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(chosen, Card(c.suit, c.rank)) << c.name << ": " << chosen->ToString();
    }
}

TEST_F(HelpTest, TheWandMovesItsCardToTheWasteAndAnUndoPutsItBack) {
    Build();
    Place(Table({{7, {C(0, 13)}}, {8, {Down(1, 10), Down(2, 11), C(0, 2)}}}));
    const TableModel before = Model();
    ctrl->ShowMagicWandEffect();
    Frames(100);
    ASSERT_EQ(Pile(drawIndex)->GetTopCard(), Card(1, 10));
    EXPECT_TRUE(Card(1, 10)->flip);
    // The card is pulled out from under the two others, which stay in the column.
    EXPECT_EQ(Pile(8)->Count(), 2);
    ctrl->UndoMove();
    Frames(30);
    // Comparing whole piles also checks the place: the ten must return to the bottom of pile 8,
    // not to its top.
    EXPECT_EQ(Model().piles, before.piles);
    EXPECT_FALSE(Card(1, 10)->flip);
}

TEST_F(HelpTest, TheWandWithNoHiddenCardDoesNothing) {
    Build();
    Place(Table({{7, {C(0, 13)}}, {8, {C(1, 5)}}}));
    const TableModel before = Model();
    EXPECT_FALSE(ctrl->CanUseMagicWand());
    EXPECT_EQ(ctrl->GetMagicCard(), nullptr);
    ctrl->ShowMagicWandEffect();
    Frames(100);
    EXPECT_EQ(Model().piles, before.piles);
    // An unused wand must not leave an entry in the history, or the next undo would take back
    // nothing visible.
    EXPECT_EQ(MoveHistory::Instance().Count(), 0);
}

// --- undo of the moves a solver line may not make ---

TEST_F(HelpTest, ARecycleAndATappedFoundationCardAreUndoneExactly) {
    Build();
    Place(Table({{0, {C(0, 1), C(0, 2), C(0, 3)}}, {5, {C(1, 9), C(2, 4), C(3, 6)}}, {7, {C(1, 4)}}}));
    const TableModel start = Model();
    TapStock();  // the stock is empty: the waste turns back into it
    Frames(30);
    EXPECT_EQ(Pile(deckIndex)->Count(), 3);
    EXPECT_EQ(Pile(deckIndex)->GetTopCard(), Card(1, 9)) << "the waste's oldest card is drawn next";
    ctrl->UndoMove();
    Frames(30);
    EXPECT_EQ(Model().piles, start.piles);

    // Starting from 5 makes the 10 points taken cross zero: 5 - 10 = -5, which is held at 0.
    Stats::Instance().score = 5;
    TapCard(Card(0, 3));  // the three of spades goes onto the four of hearts
    Frames(30);
    EXPECT_EQ(Pile(7)->GetTopCard(), Card(0, 3));
    EXPECT_EQ(Stats::Instance().score, 0) << "-10, but never below 0";
    ctrl->UndoMove();
    Frames(30);
    EXPECT_EQ(Model().piles, start.piles);
    EXPECT_EQ(Stats::Instance().score, 0) << "a negative score is not given back";
}

TEST_F(HelpTest, ADragMovesTheRunByThePointersCanvasMovementWhateverTheWindowSize) {
    // The second size doubles the first at the same proportions, and the third is narrower for its
    // height, so both scale and shape of the window vary.
    for (const Vec2 size : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{320, 720}}) {
        TearScene();
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Build();
        Place(Table({{7, {Down(0, 1), C(1, 12)}}, {8, {C(0, 13)}}, {9, {C(3, 5)}}}));
        CardBase* queen = Card(1, 12);
        const Vec3 start = queen->GetPosition();
        engine::Input::PointerDownAtCanvas({start.x, start.y});
        Frames(1);
        // Offsets are in canvas units. The card must move by the same 150 and -40 at each window
        // size, without any scaling by the window's pixels.
        engine::Input::PointerMoveAtCanvas({start.x + 150, start.y - 40});
        Frames(1);
        EXPECT_NEAR(queen->GetPosition().x, start.x + 150, 0.5) << size.x;
        EXPECT_NEAR(queen->GetPosition().y, start.y - 40, 0.5) << size.x;
        const Vec3 king = Card(0, 13)->GetPosition();
        // The release is slightly off the king's centre, so the drop has to find the pile from an
        // inexact position.
        engine::Input::PointerMoveAtCanvas({king.x + 10, king.y - 20});
        Frames(1);
        engine::Input::PointerUpAtCanvas({king.x + 10, king.y - 20});
        Frames(30);
        EXPECT_EQ(Pile(8)->GetTopCard(), queen) << size.x;
        EXPECT_EQ(Count("PlaceCard"), 1);
        // The sound list outlives the torn-down scene, so without this the next size would count
        // two placements.
        sounds.clear();
    }
    // The screen size is global state, so it is set back for the tests that run later.
    engine::Screen::SetSize(540, 960);
}

// --- the rest ---

TEST_F(HelpTest, TheDeveloperKeyGAnswersOnlyOnADeveloperTable) {
    // Counts over both tables. It is still 0 after the first, so a 1 at the end can come only from
    // the key press on the developer table.
    int laidOut = 0;
    InstallServices([&] { laidOut += 1; });
    Build();
    engine::Input::QueueKey(engine::Key::G, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::G, false);
    Frames(1);
    EXPECT_EQ(laidOut, 0);
    TearScene();
    ClientManager::Instance();
    ctrl = BuildCardTable(nullptr, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::G, true);
    Frames(1);
#ifdef TIDEMOOR_DEV_TOOLS
    // The developer table alone is not enough: the key's action also depends on the build having
    // the developer tools compiled in.
    EXPECT_EQ(laidOut, 1);
#else
    EXPECT_EQ(laidOut, 0);
#endif
}

TEST_F(HelpTest, TheGameDurationCountsOnlyTimePlayed) {
    int64_t now = 1'800'000'000'000;
    engine::WallClock::SetForTest([&] { return now; });
    // A fresh object instead of the shared instance, so the clock starts out never having run.
    Stats stats;
    EXPECT_EQ(stats.GetDuration(), 0) << "a clock that never ran";
    // Counting a move is also what starts the clock, and further down what starts it again after
    // the pause.
    stats.AddMoves();
    now += 10'000;
    stats.Pause();
    now += 600'000;
    EXPECT_EQ(stats.GetDuration(), 10) << "paused time is not played";
    stats.AddMoves();
    now += 5'000;
    // 10 s before the pause and 5 s after it; the 600 s between are left out. The clock is still
    // running here, so the current stretch counts without another pause.
    EXPECT_EQ(stats.GetDuration(), 15);
}

}  // namespace
}  // namespace tabletest
