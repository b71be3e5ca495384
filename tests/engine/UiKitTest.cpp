// The shipped UI kit: every piece the windows name loads as one sprite, and a piece that
// stretches carries 9-slice borders that leave a middle to stretch.
#include <gtest/gtest.h>

#include <string>

#include "engine/Sprite.h"

using namespace engine;

TEST(UiKitTest, EveryPieceLoadsAndStretchingPiecesKeepAMiddle) {
    struct Piece {
        const char* name;
        bool sliced;
    };
    const Piece pieces[] = {
        {"Panel", true},
        {"PanelTitle", true},
        {"ButtonGreen", true},
        {"ButtonBlue", true},
        {"ButtonOrange", true},
        {"ButtonRed", true},
        {"ButtonGrey", true},
        {"Chip", true},
        {"BarBack", true},
        {"BarFill", true},
        {"Tab", true},
        {"TabSelected", true},
        {"Close", false},
        {"Back", false},
        {"ToggleOn", false},
        {"ToggleOff", false},
        {"Dim", false},
        {"IconCoin", false},
        {"IconStar", false},
        {"IconExp", false},
        {"IconFood", false},
        {"IconVideo", false},
        {"IconLock", false},
        {"IconSettings", false},
        {"IconMenu", false},
        {"IconUndo", false},
        {"IconHint", false},
        {"IconWand", false},
        {"IconPlay", false},
        {"IconHome", false},
        {"IconTank", false},
        {"IconShop", false},
        {"IconCoinShop", false},
        {"IconCalendar", false},
        {"IconChestLevel", false},
        {"IconChestStar", false},
        {"IconCup", false},
        {"IconSound", false},
        {"IconMusic", false},
        {"IconCheck", false},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const auto s = Sprites::Load(std::string("UI/Kit/") + p.name);
        ASSERT_TRUE(s && s->texture);
        EXPECT_GT(s->rect.width, 0);
        EXPECT_EQ(s->name, p.name);
        EXPECT_EQ(!s->border.empty(), p.sliced);
        EXPECT_LT(s->border.left + s->border.right, s->rect.width);
        EXPECT_LT(s->border.bottom + s->border.top, s->rect.height);
    }
    // The sheet beside an image is read once; a second load is the same sprite.
    EXPECT_EQ(Sprites::Load("UI/Kit/Panel"), Sprites::Load("UI/Kit/Panel"));
}
