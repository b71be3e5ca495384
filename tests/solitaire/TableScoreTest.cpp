// The floating scores: they stay inside the table, and quick scores at one place (a run of
// cards going home in auto-play, a move and its undo) never pile up into a smear.
#include "engine/ui/Text.h"
#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using test::C;
using test::Down;
using namespace KelvaraGame::Define;

class ScoreTest : public TableTest {
protected:
    // A floating number as the player sees it: where its text is and what it says.
    struct Seen {
        Vec3 at;
        std::string text;
    };
    static std::vector<Seen> Visible() {
        std::vector<Seen> out;
        for (engine::GameObject* go : EffectPool::Instance().Live(EffectPool::SCORE_IN))
            for (engine::Text* t : go->GetComponentsInChildren<engine::Text>(false))
                if (t->color().a > 0.05f) out.push_back({t->transform()->position(), t->text()});
        return out;
    }
    // No two numbers drawn over each other, and every one below the table's top edge.
    ::testing::AssertionResult ApartAndInside(const std::vector<Seen>& seen) const {
        const float top = ctrl->TableTop().y;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].at.y + scoreTextHeight / 2 > top + 0.01f)
                return ::testing::AssertionFailure()
                       << seen[i].text << " reaches " << seen[i].at.y << ", over the table's top " << top;
            for (size_t j = i + 1; j < seen.size(); ++j)
                if (std::fabs(seen[i].at.x - seen[j].at.x) < cardWidth &&
                    std::fabs(seen[i].at.y - seen[j].at.y) < scoreTextHeight)
                    return ::testing::AssertionFailure()
                           << seen[i].text << " and " << seen[j].text << " lie over each other";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScoreTest, DuringAutoPlayTheScoresRiseApartInsideTheTable) {
    Build();
    // Every column card face up (four runs from ten to ace) and the courts in the stock:
    // the offer comes at once.
    TableModel t;
    const int pairs[4][2] = {{SPADE, HEART}, {HEART, SPADE}, {CLUB, DIAMOND}, {DIAMOND, CLUB}};
    for (int col = 0; col < 4; ++col)
        for (int r = 10; r >= 1; --r) t.piles[anchorIndex + col].push_back(C(pairs[col][r % 2], r));
    for (int s = 0; s < 4; ++s)
        for (int r = 11; r <= 13; ++r) t.piles[deckIndex].push_back(Down(s, r));
    ArrangeTable(t);
    ASSERT_TRUE(ctrl->uiAutoComplete->IsShow());
    const Vec3 confirm = ctrl->uiAutoComplete->uiConfirm->transform()->position();
    Tap({confirm.x, confirm.y});
    size_t most = 0;
    for (int i = 0; i < 2000 && !ctrl->isWin; ++i) {
        Frames(1);
        const auto seen = Visible();
        most = std::max(most, seen.size());
        ASSERT_TRUE(ApartAndInside(seen)) << "frame " << i;
    }
    ASSERT_TRUE(ctrl->isWin);
    EXPECT_GE(most, 1u);
    EXPECT_LE(most, 5u) << "one number per foundation, and the waste's";
}

TEST_F(ScoreTest, AnUndoneScoreGivesWayToItsTakingBack) {
    Build();
    TableModel t;
    t.piles[siteIndex] = {C(0, 1)};
    t.piles[7] = {Down(1, 13), C(0, 2)};
    for (const CardModel& c : CanonicalDeck())
        if (!(c.suit == 0 && c.rank <= 2) && !(c.suit == 1 && c.rank == 13)) t.piles[deckIndex].push_back(c);
    ArrangeTable(t);
    TapCard(Pile(7)->GetTopCard());
    Frames(20);
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible().front().text, "+15");
    ctrl->UndoMove();
    Frames(2);
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible().front().text, "-15");
    EXPECT_TRUE(ApartAndInside(Visible()));
}

}  // namespace
}  // namespace tabletest
