/*
 * Checks where piles and cards are placed on the table, and how a pile is saved as JSON and read
 * back. The layout functions are pure: they turn a pile number, a list of cards or a count into
 * anchors, offsets or places. The JSON tests write a pile from one table and read it into another,
 * where the receiving pile decides which way the cards face.
 */
#include <gtest/gtest.h>

#include "solitaire/PileLayout.h"
#include "tests/solitaire/TableTestUtil.h"

using namespace SolitaireReefholm;
using namespace SolitaireReefholm::test;

namespace {

TEST(PileLayout, AnchorsForBothHands) {
    // For the left hand the foundations move up three anchors, the waste goes from 5 to 2 and the
    // stock from 6 to 0. Columns stay put, and pile 4 has no anchor, hence -1.
    struct Case {
        int pile, right, left;
    } cases[] = {{0, 0, 3}, {3, 3, 6}, {5, 5, 2}, {6, 6, 0}, {7, 7, 7}, {13, 13, 13}, {4, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnchorForPile(c.pile, false), c.right) << c.pile;
        EXPECT_EQ(AnchorForPile(c.pile, true), c.left) << c.pile;
    }
}

TEST(PileLayout, ColumnSpacesFaceDownAndFaceUpCards) {
    std::vector<CardModel> cards = {Down(0, 5), Down(1, 6), C(2, 7)};
    EXPECT_EQ(ColumnCardOffsets(cards), (std::vector<float>{0, -30, -60}));
    // The step depends on the card above: 30 after a face-down card, 100 after a face-up one. The
    // last card lies at -60 face up, so the next free place is -160.
    EXPECT_EQ(ColumnEmptyOffsets(cards, 1), (std::vector<float>{-160}));
    EXPECT_EQ(ColumnEmptyOffsets({}, 3), (std::vector<float>{0, -100, -200}));
    EXPECT_TRUE(ColumnEmptyOffsets(cards, 0).empty());
}

TEST(PileLayout, WasteFansAtMostThreePlaces) {
    using P = WastePlace;
    EXPECT_EQ(WasteRestingPlaces(1), (std::vector<P>{P::right}));
    EXPECT_EQ(WasteRestingPlaces(2), (std::vector<P>{P::center, P::right}));
    // The newest card lies on the right and the one before it in the centre; all older ones share
    // the left place.
    EXPECT_EQ(WasteRestingPlaces(5), (std::vector<P>{P::left, P::left, P::left, P::center, P::right}));
    EXPECT_EQ(WasteEmptyPlaces(3), (std::vector<P>{P::left, P::center, P::right}));
    EXPECT_EQ(WastePlaceOffset(P::left), -140);
    EXPECT_EQ(WastePlaceOffset(P::center), -70);
}

TEST(PileJson, SavesInOrderAndRestoresByPileKind) {
    TableModel t;
    t.piles[7] = {C(2, 13)};
    EXPECT_EQ(t.PileToJsonString(7),
              "{\"anchorIndex\":7,\"cards\":[{\"suit\":2,\"rank\":13,\"flip\":true}]}");
    t.piles[6] = {Down(1, 4), Down(3, 9)};
    std::string stock = t.PileToJsonString(6);
    TableModel u;
    // Saved flags do not matter for the stock and waste; the saved index is not used either.
    ASSERT_TRUE(u.PileFromJsonString(5, stock));
    // The same text that was saved face down comes back face up, because waste cards are face up.
    EXPECT_EQ(u.piles[5], (std::vector<CardModel>{C(1, 4), C(3, 9)}));
    ASSERT_TRUE(u.PileFromJsonString(6, t.PileToJsonString(5) == "" ? "" : stock));
    EXPECT_EQ(u.piles[6], t.piles[6]);
    // The stock's top is its first card, here the four and not the nine.
    EXPECT_EQ(u.GetTopCard(6)->rank, 4);
}

TEST(PileJson, RefusesTextThatIsNotAPileOfRealCards) {
    TableModel t;
    t.piles[7] = {C(0, 1)};
    for (const char* bad :
         {"", "[]", "{\"cards\":3}", "{\"cards\":[{\"suit\":4,\"rank\":1,\"flip\":true}]}",
          "{\"cards\":[{\"suit\":0,\"rank\":14,\"flip\":true}]}", "{\"cards\":[{\"rank\":1}]}",
          // Members of the wrong type, or missing.
          "{\"cards\":[{\"suit\":0,\"rank\":1,\"flip\":1}]}", "{\"cards\":[{\"suit\":0,\"rank\":1}]}",
          "{\"cards\":[{\"suit\":\"0\",\"rank\":1,\"flip\":true}]}",
          "{\"anchorIndex\":\"7\",\"cards\":[]}"}) {
        EXPECT_FALSE(t.PileFromJsonString(7, bad)) << bad;
        // A refused text must leave the pile as it was, so nothing may be replaced until the whole
        // text has been accepted.
        EXPECT_EQ(t.piles[7], (std::vector<CardModel>{C(0, 1)})) << bad;
    }
}

}  // namespace
