/*
 * Converts between a value, the handle's anchors and a pointer position, with lengths as fractions
 * of the track. UpdateVisuals goes from value and size to anchors; ValueAt goes back from a screen
 * point to a value. OnPointerDown stores in grab_ where the handle was caught, and ValueAt
 * subtracts it during the drag that follows.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

}  // namespace

// The value is stored and the handle moved before the event, so listeners see the new state; one
// that sets the same value again stops at the equality test.
void Scrollbar::SetValue(float v) {
    v = Clamp01(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

// Anchors are fractions of the handle's parent, so pointer fractions must be measured on that same
// rect.
RectTransform* Scrollbar::Track() const {
    RectTransform* h = handleRect.get_if();
    if (h && h->parentRect()) return h->parentRect();
    return GetComponent<RectTransform>();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get_if();
    if (!h) return;
    int a = axis();
    float start = value_ * (1 - size_);
    // Value 0.25 with size 0.2 starts at 0.2; reversed, it starts at 0.6.
    if (reversed()) start = 1 - start - size_;
    Vector2 min{0, 0}, max{1, 1};
    (a == 0 ? min.x : min.y) = start;
    (a == 0 ? max.x : max.y) = start + size_;
    h->SetAnchors(min, max);
}

void Scrollbar::SetLayout(RectTransform&) {
    UpdateVisuals();
}

bool Scrollbar::ValueAt(Vector2 screen, float* v) const {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(screen, &local)) return false;
    Rect r = track->rect();
    int a = axis();
    float length = (a == 0 ? r.width : r.height) * (1 - size_);
    // A handle filling the track has nowhere to go; leaving here also avoids dividing by zero
    // below.
    if (length <= 0) return false;
    float from = a == 0 ? local.x - r.x : local.y - r.y;
    float centre = from / (a == 0 ? r.width : r.height) - grab_;
    // Undoes UpdateVisuals: a centre of 0.3 with size 0.2 gives 0.2 / 0.8 = 0.25.
    float t = (centre - size_ / 2) / (1 - size_);
    *v = Clamp01(reversed() ? 1 - t : t);
    return true;
}

void Scrollbar::OnPointerDown(const PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (d.button != 0 || !IsInteractable()) return;
    // An old grab would put the handle off centre when a track press makes it jump.
    grab_ = 0;
    RectTransform* h = handleRect.get_if();
    RectTransform* track = Track();
    Vector2 local;
    if (!h || !track || !track->ScreenPointToLocal(d.screenPosition, &local)) return;
    Rect r = track->rect();
    int a = axis();
    float along = (a == 0 ? local.x - r.x : local.y - r.y) / std::max(1e-4f, a == 0 ? r.width : r.height);
    float lo = a == 0 ? h->anchorMin.x : h->anchorMin.y, hi = a == 0 ? h->anchorMax.x : h->anchorMax.y;
    if (along >= lo && along <= hi) {
        grab_ = along - (lo + hi) / 2;  // on the handle: it keeps its place under the pointer
        return;
    }
    float v;
    if (ValueAt(d.screenPosition, &v)) SetValue(v);  // on the track: the handle jumps there
}

void Scrollbar::OnBeginDrag(const PointerEventData&) {}

void Scrollbar::OnDrag(const PointerEventData& d) {
    if (d.button != 0 || !IsInteractable()) return;
    float v;
    if (ValueAt(d.screenPosition, &v)) SetValue(v);
}

}  // namespace engine
