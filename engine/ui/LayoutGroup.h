#pragma once
// Lays out the active children of an object in a row, a column or a grid, with
// padding, spacing and an alignment of the whole block; optionally resizes the object
// to its content (the content of a scroll view). Runs before drawing every frame.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool resizeToContent = false;
    // Places the children now (also done every LateUpdate).
    virtual void SetLayout() = 0;

protected:
    void LateUpdate() override { SetLayout(); }
    void OnEnable() override { SetLayout(); }
    // Puts a child's centre at (x, y) measured from the parent's top-left corner, y downwards.
    void Place(class RectTransform* child, Vec2 centreFromTopLeft, Vec2 size, bool setSize);
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
    float spacing = 0;
    void SetLayout() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
    float spacing = 0;
    void SetLayout() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    const char* TypeName() const override { return "GridLayoutGroup"; }
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void SetLayout() override;
};

}  // namespace engine
