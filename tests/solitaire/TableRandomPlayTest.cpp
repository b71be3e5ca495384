// Random play through the pointer: taps and drags of any card onto any pile, stock taps and
// undos, most of them while earlier cards are still in the air, and now and then a pause and
// a new run of the app. Whenever the table has settled the scene must show exactly the
// table, and the table must be one a real deal can reach.
#include <random>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using RandomPlayTest = TableTest;

bool Settled() {
    // The placeholder is never placed, so it never lays out.
    for (const CardSlot* pile : MoveRule::Instance().allCardSlot)
        if (pile->needRefresh && pile->anchorIndex != emptyIndex) return false;
    for (const CardBase* c : GamePlayControl::instance->deck)
        if (c->IsFlying()) return false;
    return !GamePlayControl::instance->autoPlaying;
}

TEST_F(RandomPlayTest, TheSceneAlwaysSettlesOnTheTable) {
    struct Deal {
        int level;
        bool draw3, leftHand;
    };
    const Deal deals[] = {
        {1, false, false}, {2, true, false}, {6, false, true}, {8, true, true}, {13, false, false}};
    std::mt19937 rng(20260112);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int checks = 0;
    for (const Deal& d : deals) {
        TearScene();
        Build(d.draw3, d.leftHand);
        this->Deal(d.level);
        ASSERT_TRUE(ShowsTheTable()) << "level " << d.level << " as dealt";
        for (int step = 0; step < 300 && !ctrl->isWin; ++step) {
            const int kind = below(100);
            std::string what;
            if (kind < 40 || kind >= 93) {
                // Half the touches go to a card in the air, when there is one.
                std::vector<CardBase*> flying;
                for (CardBase* c : ctrl->deck)
                    if (c->IsFlying()) flying.push_back(c);
                CardBase* card = nullptr;
                if (!flying.empty() && below(2) == 0) {
                    card = flying[below(static_cast<int>(flying.size()))];
                } else {
                    CardSlot* from = Pile(below(pileCount));
                    if (from->Count() == 0) continue;
                    card = from->cardStack[below(from->Count())];
                }
                if (kind < 20 || kind >= 96) {
                    what = "tap " + card->ToString();
                    TapCard(card);
                } else {
                    const int to = below(11);
                    const int pile = to < 4 ? to : anchorIndex + to - 4;
                    what = "drag " + card->ToString() + " to " + std::to_string(pile);
                    DragTo(card, pile);
                }
            } else if (kind < 78) {
                what = "stock";
                TapStock();
            } else if (kind < 92) {
                what = "undo";
                ctrl->UndoMove();
            } else {
                // The app goes away and comes back: the same table, and play goes on.
                what = "pause and resume";
                for (int i = 0; i < 60 && !Settled(); ++i) Frames(1);
                const TableModel before = Model();
                Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
                Restart(d.draw3, d.leftHand);
                ctrl->ResumeGame();
                Frames(3);
                ASSERT_EQ(Model().piles, before.piles) << "step " << step;
            }
            // Mostly less than a flight, so the next touch finds cards in the air.
            Frames(below(5) == 0 ? 16 : below(8));
            if (step % 6 == 5)
                for (int i = 0; i < 60 && !Settled(); ++i) Frames(1);
            if (Settled()) {
                ASSERT_TRUE(ShowsTheTable())
                    << "level " << d.level << ", step " << step << " (" << what << ")";
                checks += 1;
            }
        }
    }
    EXPECT_GE(checks, 600);
}

}  // namespace
}  // namespace tabletest
