// Every card rests where the layout says: piles on their anchors for either hand, column
// cards 30 apart face down and 100 face up, the waste fanned to the left of its anchor.
#include "solitaire/PileLayout.h"
#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

class LayoutTest : public TableTest, public ::testing::WithParamInterface<bool> {};

void ExpectLaidOut(bool leftHand) {
    const CardTableLayout layout = CardTableLayout::Load();
    for (int p = 0; p < pileCount; ++p) {
        if (p == emptyIndex) continue;
        CardSlot* pile = MoveRule::Instance().Get(p);
        const Vec2 anchor = layout.anchors[AnchorForPile(p, leftHand)];
        EXPECT_NEAR(pile->GetPosition().x, anchor.x, 0.01) << "pile " << p;
        EXPECT_NEAR(pile->GetPosition().y, anchor.y, 0.01) << "pile " << p;
        std::vector<Vec2> want;
        if (IsAnchor(p)) {
            for (float dy : ColumnCardOffsets(GamePlayControl::instance->model.piles[p]))
                want.push_back({anchor.x, anchor.y + dy});
        } else if (p == drawIndex) {
            for (WastePlace w : WasteRestingPlaces(pile->Count()))
                want.push_back({anchor.x + WastePlaceOffset(w), anchor.y});
        } else {
            want.assign(pile->Count(), anchor);
        }
        ASSERT_EQ(static_cast<int>(want.size()), pile->Count());
        for (int i = 0; i < pile->Count(); ++i) {
            const Vec3 at = pile->cardStack[i]->GetPosition();
            EXPECT_NEAR(at.x, want[i].x, 0.01) << "pile " << p << " card " << i;
            EXPECT_NEAR(at.y, want[i].y, 0.01) << "pile " << p << " card " << i;
        }
    }
}

TEST_P(LayoutTest, EveryCardRestsWhereTheLayoutSays) {
    const bool leftHand = GetParam();
    Build(false, leftHand);
    Deal(12);
    ExpectLaidOut(leftHand);
    for (int i = 0; i < 5; ++i) {
        TapStock();
        Frames(30);
    }
    ExpectLaidOut(leftHand);
    // Switching hands mid-game moves the piles, not the cards in them.
    const TableModel before = Model();
    ClientManager::Instance()->SetLeftHandData(leftHand ? 0 : 1);
    Frames(2);
    EXPECT_EQ(Model().piles, before.piles);
    ExpectLaidOut(!leftHand);
}

INSTANTIATE_TEST_SUITE_P(Hands, LayoutTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LeftHand" : "RightHand"; });

}  // namespace
}  // namespace tabletest
