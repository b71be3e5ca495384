// Where a card or run let go is taken, through the pointer on a 540 x 960 window: over the
// target's top card as before, and also anywhere within half a card of where it would land.
#include <sstream>

#include "engine/Screen.h"
#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using test::C;
using test::Down;
using namespace KelvaraGame::Define;

// Four moves on one table: a single jack onto a column's queen, a three-card run onto the
// other red queen, a two onto its ace at home and a king's run into an empty column.
TableModel DropTable() {
    TableModel t;
    t.piles[siteIndex] = {C(SPADE, 1)};
    t.piles[7] = {Down(SPADE, 13), C(DIAMOND, 12)};
    t.piles[8] = {Down(HEART, 6), C(CLUB, 11)};
    t.piles[9] = {Down(DIAMOND, 11), C(SPADE, 11), C(HEART, 10), C(CLUB, 9)};
    t.piles[10] = {Down(CLUB, 13), C(SPADE, 2)};
    t.piles[12] = {Down(HEART, 5), C(HEART, 13), C(SPADE, 12)};
    t.piles[13] = {Down(DIAMOND, 9), C(HEART, 12)};
    bool named[52] = {};
    for (const auto& pile : t.piles)
        for (const CardModel& c : pile) named[DeckIndexOf(c.suit, c.rank)] = true;
    for (const CardModel& c : CanonicalDeck())
        if (!named[DeckIndexOf(c.suit, c.rank)]) t.piles[deckIndex].push_back(c);
    return t;
}

struct DropMove {
    const char* name;
    int from, count, to;
    bool onCard;  // the target holds a card below the landing place (the top-card window reaches above it)
};

struct DropCase {
    float across, up;  // from the landing place, in card widths and heights
    bool takenOnCard, takenElsewhere;
};

TEST(TableDropLayout, HalfACardAroundTheLandingPlaceIsNear) {
    EXPECT_TRUE(NearLanding(cardWidth / 2, -cardHeight / 2));
    EXPECT_FALSE(NearLanding(cardWidth / 2 + 1, 0));
    EXPECT_FALSE(NearLanding(0, cardHeight / 2 + 1));
}

using DropTest = TableTest;

TEST_F(DropTest, ARunLetGoWithinHalfACardOfItsLandingPlaceIsTaken) {
    const DropMove moves[] = {
        {"a jack onto a queen", 8, 1, 7, true},
        {"a jack-ten-nine run onto a queen", 9, 3, 13, true},
        {"a two onto its ace at home", 10, 1, siteIndex, false},
        {"a king's run into an empty column", 12, 2, 11, false},
    };
    // Up is positive. Just above the landing place lies the top card, whose own window
    // takes a release there; beyond both, nothing takes it.
    const DropCase cases[] = {
        {0, 0, true, true},          {0.45f, 0, true, true},      {-0.45f, 0, true, true},
        {0, 0.45f, true, true},      {0, -0.45f, true, true},     {0.45f, -0.45f, true, true},
        {-0.45f, 0.45f, true, true}, {0.55f, 0, false, false},    {-0.55f, 0, false, false},
        {0, -0.55f, false, false},   {0.3f, -0.6f, false, false}, {0, 0.55f, true, false},
        {0, 0.9f, false, false},
    };
    engine::Screen::SetSize(540, 960);
    for (const DropMove& m : moves) {
        for (const DropCase& c : cases) {
            TearScene();
            Build();
            ArrangeTable(DropTable());
            const TableModel before = Model();
            CardSlot* from = Pile(m.from);
            CardBase* lowest = from->cardStack[from->Count() - m.count];
            const Vec3 landing = Pile(m.to)->GetEmptyPosition(m.count).front();
            Drag(lowest, landing + Vec3{c.across * cardWidth, c.up * cardHeight, 0});
            Frames(30);
            const bool taken = m.onCard ? c.takenOnCard : c.takenElsewhere;
            std::ostringstream at;
            at << m.name << ", let go " << c.across << " across and " << c.up << " up";
            if (taken) {
                EXPECT_EQ(Model().Count(m.to), before.Count(m.to) + m.count) << at.str();
                EXPECT_EQ(Model().Count(m.from), before.Count(m.from) - m.count) << at.str();
            } else {
                EXPECT_EQ(Model().piles, before.piles) << at.str();
            }
            EXPECT_TRUE(ShowsTheTable()) << at.str();
        }
    }
}

// The run the issue was found with: let go on its landing place, it goes where a tap sends it.
TEST_F(DropTest, ARunLetGoOnItsLandingPlaceGoesWhereATapSendsIt) {
    Build();
    ArrangeTable(DropTable());
    CardSlot* from = Pile(9);
    const std::vector<CardBase*> run(from->cardStack.begin() + 1, from->cardStack.end());
    CardSlot* tapTarget = nullptr;
    ASSERT_TRUE(MoveRule::Instance().TestSmartMove(run, from, tapTarget));
    const int target = tapTarget->anchorIndex;
    for (bool tap : {true, false}) {
        TearScene();
        Build();
        ArrangeTable(DropTable());
        CardBase* jack = Pile(9)->cardStack[1];
        if (tap)
            TapCard(jack);
        else
            Drag(jack, Pile(target)->GetEmptyPosition(3).front());
        Frames(30);
        const CardSlot* to = Pile(target);
        ASSERT_EQ(to->Count(), 5) << (tap ? "tap" : "drop");
        EXPECT_EQ(to->cardStack[2], jack) << (tap ? "tap" : "drop");
        EXPECT_TRUE(ShowsTheTable());
    }
}

}  // namespace
}  // namespace tabletest
