#pragma once
// Horizontal and vertical layout groups: the active children with a RectTransform are placed
// one after another along the axis, inside the padding, `spacing` apart, as a block aligned by
// childAlignment. With control size a child's size is its preferred size (or the group's
// inner size across the axis); with force expand the free space along the axis goes to the
// children (their size when controlled, else their cells) and across the axis each child
// fills the group. Preferred sizes: a layout element's (LayoutElement or any ILayoutElement, the
// highest priority with a say), else a nested group's, else a Text's or an Image's sprite's,
// else the child's own rect size.
#include "engine/core/Component.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/LayoutHooks.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes a child asks of a layout group (negative: not set).
class LayoutElement : public Component, public ILayoutElement {
  public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
    uint32_t roles() const override { return ComponentRole::LayoutElement; }
    float LayoutMinWidth() const override { return minWidth; }
    float LayoutPreferredWidth() const override { return preferredWidth; }
    float LayoutMinHeight() const override { return minHeight; }
    float LayoutPreferredHeight() const override { return preferredHeight; }
};

// Children in cells of one size, left to right then top to bottom, `spacing` apart inside the
// padding, the block placed by childAlignment. The constraint fixes the columns or the rows to
// constraintCount; flexible fits as many columns as the width holds.
class GridLayoutGroup : public Component, public LayoutController {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(RectTransform& rect) override;
    uint32_t roles() const override { return ComponentRole::LayoutController; }
    // Columns and rows for n children in a rect of that width.
    int Columns(int n, float width) const;
    float PreferredSize(int axis) const;
};

class LayoutGroup : public Component, public LayoutController {
  public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void SetLayout(RectTransform& rect) override;
    uint32_t roles() const override { return ComponentRole::LayoutController; }

    // The group's own preferred size along x (0) or y (1): its children's plus padding.
    float PreferredSize(int axis) const;
    // The group's minimum size: padding, spacing, and each child's own size where the group
    // does not control it, else the child's LayoutElement minimum.
    float MinSize(int axis) const;
    // A child's preferred size along an axis, as any group sees it.
    static float PreferredSizeOf(const RectTransform& child, int axis);

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

// A rect's preferred height, as any layout group sees it.
inline float PreferredHeight(const RectTransform& rect) {
    return LayoutGroup::PreferredSizeOf(rect, 1);
}

// Sizes its own rect to what its content asks (a layout group's children, a text), per axis.
class ContentSizeFitter : public Component, public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(RectTransform& rect) override;
    int layoutOrder() const override { return 0; }
    uint32_t roles() const override { return ComponentRole::LayoutController; }
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
