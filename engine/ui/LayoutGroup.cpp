/*
 * Positions child rects in a row, column or grid. The layouts share one course: gather the
 * children, measure the block, optionally resize the parent, align the block in the padded space,
 * then place the children. Coordinates inside run downwards from the parent's top-left corner, and
 * Place converts them to y-up anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {

// Keeps child order. Inactive children and those without a RectTransform take up no room or
// spacing.
std::vector<RectTransform*> LaidOutChildren(GameObject* go) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->child(i);
        if (!c->activeSelf()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Where a block of the given size starts inside the free space, by alignment.
Vec2 AlignedStart(TextAnchor a, Vec2 space, Vec2 block) {
    // Reads the anchor as a cell of a 3x3 table: value 5 is column 2, row 1, so all the free width
    // and half the free height go before the block. A block larger than the space gives a negative
    // start.
    const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return {(space.x - block.x) * col * 0.5f, (space.y - block.y) * row * 0.5f};
}

}  // namespace

// The top-left anchors are what the position below is measured from. A 100x40 child with pivot (0,
// 1) and centre (70, 30) gets anchored position (20, -10). Without setSize the child's own size is
// used.
void LayoutGroup::Place(RectTransform* child, Vec2 c, Vec2 size, bool setSize) {
    child->setAnchors({0, 1}, {0, 1});
    if (setSize) child->setSizeDelta(size);
    const Vec2 s = setSize ? size : child->size();
    const Vec2 pivot = child->pivot();
    // From the centre to the pivot, then y-up from the parent's top-left corner.
    child->setAnchoredPosition({c.x + (pivot.x - 0.5f) * s.x, -c.y + (pivot.y - 0.5f) * s.y});
}

void HorizontalLayoutGroup::SetLayout() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto children = LaidOutChildren(gameObject());
    float total = 0, tallest = 0;
    for (auto* c : children) {
        total += c->size().x;
        tallest = std::max(tallest, c->size().y);
    }
    // Gaps lie only between children: three with spacing 10 add 20. The max keeps an empty row
    // from adding a negative gap.
    total += spacing * std::max<float>(0, static_cast<float>(children.size()) - 1);
    // Must precede inner, which reads the new width. The height is left as it was.
    if (resizeToContent) self->setSize({total + padding.left + padding.right, self->size().y});
    const Vec2 inner{self->size().x - padding.left - padding.right,
                     self->size().y - padding.top - padding.bottom};
    const Vec2 start = AlignedStart(childAlignment, inner, {total, tallest});
    float x = padding.left + start.x;
    for (auto* c : children) {
        const Vec2 s = c->size();
        // Height is aligned per child, so only start.x of the block matters. With left padding 5,
        // spacing 10 and widths 50 and 30, upper-left centres fall at x 30 and 80.
        const float y = padding.top + AlignedStart(childAlignment, inner, s).y;
        Place(c, {x + s.x / 2, y + s.y / 2}, s, false);
        x += s.x + spacing;
    }
}

void VerticalLayoutGroup::SetLayout() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto children = LaidOutChildren(gameObject());
    float total = 0, widest = 0;
    for (auto* c : children) {
        total += c->size().y;
        widest = std::max(widest, c->size().x);
    }
    total += spacing * std::max<float>(0, static_cast<float>(children.size()) - 1);
    // The column counterpart of the row layout: the height follows the content and the width
    // stays, again before inner is measured.
    if (resizeToContent) self->setSize({self->size().x, total + padding.top + padding.bottom});
    const Vec2 inner{self->size().x - padding.left - padding.right,
                     self->size().y - padding.top - padding.bottom};
    const Vec2 start = AlignedStart(childAlignment, inner, {widest, total});
    float y = padding.top + start.y;
    for (auto* c : children) {
        const Vec2 s = c->size();
        // Aligns each child across the column by its own width; narrower ones don't follow the
        // widest.
        const float x = padding.left + AlignedStart(childAlignment, inner, s).x;
        Place(c, {x + s.x / 2, y + s.y / 2}, s, false);
        y += s.y + spacing;
    }
}

void GridLayoutGroup::SetLayout() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto children = LaidOutChildren(gameObject());
    const int n = static_cast<int>(children.size());
    const Vec2 inner{self->size().x - padding.left - padding.right,
                     self->size().y - padding.top - padding.bottom};
    // A fixed row count rounds up: 7 children in 3 rows need 3 columns. Flexible adds one spacing
    // to the width because the last cell has no gap after it: (320 + 10) / (100 + 10) gives 3. At
    // least one column remains even if no cell fits.
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount)
        cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else
        cols = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x) / (cellSize.x + spacing.x))));
    const int rows = std::max(1, (n + cols - 1) / cols);
    // A lone, partly filled row counts only its real cells, so it aligns by what is there. With no
    // children the block is one cell.
    const Vec2 block{
        std::min(cols, std::max(n, 1)) * cellSize.x + (std::min(cols, std::max(n, 1)) - 1) * spacing.x,
        rows * cellSize.y + (rows - 1) * spacing.y};
    if (resizeToContent) self->setSize({self->size().x, block.y + padding.top + padding.bottom});
    // Measured again because the resize may have changed the height; the width, and so the column
    // count, still holds.
    const Vec2 innerNow{self->size().x - padding.left - padding.right,
                        self->size().y - padding.top - padding.bottom};
    const Vec2 start = AlignedStart(childAlignment, innerNow, block);
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        const float x = padding.left + start.x + col * (cellSize.x + spacing.x) + cellSize.x / 2;
        const float y = padding.top + start.y + row * (cellSize.y + spacing.y) + cellSize.y / 2;
        // Cells dictate the size, unlike rows and columns, where children keep theirs. Filling
        // runs row by row: with 3 columns, child 4 lands in column 1, row 1.
        Place(children[static_cast<size_t>(i)], {x, y}, cellSize, true);
    }
}

}  // namespace engine
