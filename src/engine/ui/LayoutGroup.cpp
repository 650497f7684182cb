#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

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
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return v;
    }
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* t = o.GetComponent<Text>(); t && t->enabled()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    if (auto* i = o.GetComponent<Image>(); i && i->enabled() && i->sprite()) return Along(i->nativeSize(), axis);
    return Along(child.size(), axis);
}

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
    if (children.empty()) return;
    Rect r = rect.rect();
    int along = vertical_ ? 1 : 0, across = 1 - along;
    float inner[2] = {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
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
    float extra = expand[along] && free > 0 ? free / static_cast<float>(n) : 0;
    float start = extra > 0 ? 0 : free * align[along];  // an overflowing block keeps its alignment
    float pos = start;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        float cell = size[i] + extra;
        float s = control[along] ? cell : size[i];
        float offsetAlong = pos + (cell - s) * align[along];
        float cross = control[across] ? (expand[across] ? inner[across] : PreferredSizeOf(c, across))
                                      : Along(c.size(), across);
        float offsetAcross = (inner[across] - cross) * align[across];
        pos += cell + spacing;

        Vector2 sz = along == 0 ? Vector2{s, cross} : Vector2{cross, s};
        // Distances of the child's left and top edges from the group's.
        float left = padding.left + (along == 0 ? offsetAlong : offsetAcross);
        float top = padding.top + (along == 0 ? offsetAcross : offsetAlong);
        c.anchorMin = c.anchorMax = {0, 1};
        c.sizeDelta = sz;
        c.anchoredPosition = {left + sz.x * c.pivot.x, -(top + sz.y * (1 - c.pivot.y))};
    }
}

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
