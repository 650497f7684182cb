/*
 * Places the children of row, column and grid groups, and sizes a rect to its own content. The
 * group SetLayout methods take their children from LaidOutChildren, measure them, then write
 * anchors, sizeDelta and anchoredPosition. PreferredSizeOf is the shared measuring step and can
 * recurse: a nested group is asked for its PreferredSize, which measures its own children in turn.
 * Axis 0 is x and axis 1 is y throughout. Vertical offsets are worked out downward from the top
 * edge and negated when written.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Child order is kept and becomes the placement order. Measuring and placing both start from this
// list, so they agree on which children count. Disabling a LayoutElement also switches off its
// ignoreLayout, which brings the child back into the layout.
std::vector<RectTransform*> LaidOutChildren(const GameObject& group) {
    std::vector<RectTransform*> out;
    for (auto& child : group.children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

float LayoutGroup::PreferredSizeOf(const RectTransform& child, int axis) {
    const GameObject& o = child.gameObject();
    float best = -1;
    int priority = 0;
    for (auto& c : o.components()) {
        if (!(c->roles() & ComponentRole::LayoutElement) || !c->enabled()) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) continue;
        float v = axis == 0 ? e->LayoutPreferredWidth() : e->LayoutPreferredHeight();
        // The first size of zero or more is taken whatever its priority; a later one needs a
        // strictly higher priority, so the earlier component wins a tie. A size of 80 at priority
        // 1 followed by 120 at priority 2 gives 120. Zero is a real answer and stops the fallbacks
        // below.
        if (v >= 0 && (best < 0 || e->LayoutPriority() > priority)) {
            best = v;
            priority = e->LayoutPriority();
        }
    }
    if (best >= 0) return best;
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* g = o.GetComponent<GridLayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* t = o.GetComponent<Text>(); t && t->enabled()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    if (auto* i = o.GetComponent<Image>(); i && i->enabled() && i->sprite()) return Along(i->nativeSize(), axis);
    return Along(child.size(), axis);
}

// Sizes add up along the group's own axis, while the largest child decides the other one. Three
// children of 50 with spacing 10 and padding 5 + 5 need 150 + 20 + 10 = 180 along the axis.
float LayoutGroup::PreferredSize(int axis) const {
    auto children = LaidOutChildren(gameObject());
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        float p = PreferredSizeOf(*c, axis);
        along += p;
        across = std::max(across, p);
    }
    int mine = vertical_ ? 1 : 0;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // size() is unsigned, so subtracting 1 for an empty group would wrap to a huge number; the
    // test leaves just the padding.
    if (axis == mine) return along + spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1) + pad;
    return across + pad;
}

float LayoutGroup::MinSize(int axis) const {
    auto children = LaidOutChildren(gameObject());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        // A child whose size the group leaves alone needs all of it; one it sizes, its minimum.
        float m = Along(c->size(), axis);
        if (control) {
            auto* e = c->gameObject().GetComponent<LayoutElement>();
            // An unset minimum is negative and becomes 0 here, so a controlled child without a
            // minimum adds nothing beyond its spacing.
            m = std::max(0.f, e && e->enabled() ? (axis == 0 ? e->minWidth : e->minHeight) : 0.f);
        }
        along += m;
        across = std::max(across, m);
    }
    int mine = vertical_ ? 1 : 0;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    if (axis == mine) return along + spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1) + pad;
    return across + pad;
}

void LayoutGroup::SetLayout(RectTransform& rect) {
    auto children = LaidOutChildren(gameObject());
    // Besides saving work, this keeps n - 1 and the division by n valid further down.
    if (children.empty()) return;
    Rect r = rect.rect();
    int along = vertical_ ? 1 : 0, across = 1 - along;
    float inner[2] = {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    // The anchor is read as a 3 x 3 grid, row by row from the upper left: value 5 gives column 2
    // and row 1, so fractions 1 and 0.5.
    int a = static_cast<int>(childAlignment);
    // Alignment as fractions from the left and from the top.
    float align[2] = {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};

    size_t n = children.size();
    std::vector<float> size(n);
    float total = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        size[i] = control[along] ? PreferredSizeOf(*children[i], along) : Along(children[i]->size(), along);
        total += size[i];
    }
    float free = inner[along] - total;
    // Two children of 50 with spacing 20 in an inner width of 300 leave 180 free, so 90 extra
    // each. The cells are 140 wide, at 0 and 160, and the second ends exactly at 300.
    float extra = expand[along] && free > 0 ? free / static_cast<float>(n) : 0;
    float start = extra > 0 ? 0 : free * align[along];  // an overflowing block keeps its alignment
    float pos = start;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        float cell = size[i] + extra;
        float s = control[along] ? cell : size[i];
        // A controlled child fills its cell, so this adds nothing. A child that keeps its size is
        // aligned inside the cell: 50 in a cell of 140, centred, starts 45 in.
        float offsetAlong = pos + (cell - s) * align[along];
        // The child's current size has to be read here, before its anchors and sizeDelta are
        // overwritten below.
        float cross = control[across] ? (expand[across] ? inner[across] : PreferredSizeOf(c, across))
                                      : Along(c.size(), across);
        float offsetAcross = (inner[across] - cross) * align[across];
        pos += cell + spacing;

        Vector2 sz = along == 0 ? Vector2{s, cross} : Vector2{cross, s};
        // Distances of the child's left and top edges from the group's.
        float left = padding.left + (along == 0 ? offsetAlong : offsetAcross);
        float top = padding.top + (along == 0 ? offsetAcross : offsetAlong);
        // With both anchors on the group's top left corner, sizeDelta is the size itself and
        // anchoredPosition runs from that corner to the pivot. For a centred pivot, left 10 and
        // width 40 give x = 30; top 5 and height 20 give y = -15.
        c.anchorMin = c.anchorMax = {0, 1};
        c.sizeDelta = sz;
        c.anchoredPosition = {left + sz.x * c.pivot.x, -(top + sz.y * (1 - c.pivot.y))};
    }
}

int GridLayoutGroup::Columns(int n, float width) const {
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 +
            // 2) / 3 = 3 columns.
            return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible:
            break;
    }
    // One extra gap is added because k cells have k - 1 gaps. A width of 320 with cells of 100 and
    // spacing 10 gives 330 / 110 = 3 columns. The small addition below stops rounding error from
    // losing a column that just fits.
    float inner = width - padding.left - padding.right + spacing.x;
    float step = cellSize.x + spacing.x;
    return step > 0 ? std::max(1, static_cast<int>(std::floor(inner / step + 0.001f))) : 1;
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int n = static_cast<int>(LaidOutChildren(gameObject()).size());
    // No width is known here, so a flexible grid asks for a nearly square block: 5 children give 3
    // columns and 2 rows. The fixed constraints do not read the width, so 0 can be passed.
    int columns = constraint == Constraint::Flexible ? std::max(1, static_cast<int>(std::ceil(std::sqrt(n))))
                                                     : Columns(n, 0);
    int rows = n > 0 ? (n + columns - 1) / columns : 0;
    int cells = axis == 0 ? std::min(columns, std::max(n, 1)) : rows;
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    return pad + static_cast<float>(cells) * cell + static_cast<float>(std::max(0, cells - 1)) * gap;
}

void GridLayoutGroup::SetLayout(RectTransform& rect) {
    auto children = LaidOutChildren(gameObject());
    if (children.empty()) return;
    Rect r = rect.rect();
    int n = static_cast<int>(children.size());
    // Capping at n makes the block as wide as the cells in use, so a short single row is still
    // aligned correctly.
    int columns = std::min(Columns(n, r.width), n);
    int rows = (n + columns - 1) / columns;
    float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    int a = static_cast<int>(childAlignment);
    float left0 = padding.left + (r.width - padding.left - padding.right - blockW) * static_cast<float>(a % 3) * 0.5f;
    float top0 = padding.top + (r.height - padding.top - padding.bottom - blockH) * static_cast<float>(a / 3) * 0.5f;
    for (int i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        // The remainder picks the column and the quotient the row: with 3 columns, child 4 goes to
        // column 1 of row 1, both counted from 0.
        float left = left0 + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        float top = top0 + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        c.anchorMin = c.anchorMax = {0, 1};
        c.sizeDelta = cellSize;
        c.anchoredPosition = {left + cellSize.x * c.pivot.x, -(top + cellSize.y * (1 - c.pivot.y))};
    }
}

// The width is written before the height is measured, so a height that depends on the rect's width
// uses the new one. For MinSize the object's own LayoutElement goes before its group, and with
// neither the size is 0.
void ContentSizeFitter::SetLayout(RectTransform& rect) {
    FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        float size = 0;
        if (modes[axis] == FitMode::PreferredSize) {
            size = LayoutGroup::PreferredSizeOf(rect, axis);
        } else {
            auto* e = gameObject().GetComponent<LayoutElement>();
            auto* g = gameObject().GetComponent<LayoutGroup>();
            if (e && e->enabled() && (axis == 0 ? e->minWidth : e->minHeight) >= 0)
                size = axis == 0 ? e->minWidth : e->minHeight;
            else if (g && g->enabled())
                size = g->MinSize(axis);
        }
        rect.SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
