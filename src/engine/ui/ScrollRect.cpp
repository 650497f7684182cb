/*
 * Turns drags, wheel steps and leftover velocity into writes to the content's anchoredPosition.
 * Pointer handlers move the content at once, while LateUpdate runs the spring and the inertia,
 * measures the drag's speed and raises onValueChanged when the position differs from the previous
 * frame's. Both sides lean on CalculateOffset, which compares the content's bounds with the view's
 * in the view's local space and returns the correction that closes a gap. A drag needs OnBeginDrag
 * to succeed first, since OnDrag works from the two start points stored there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollMath.h"

namespace engine {
namespace {

// Returns a reference, so the per-axis loops can write through it as well as read.
float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}

}  // namespace

// Dropping hasPrevious_ keeps the first LateUpdate from taking a move made while disabled for a
// scroll: it raises no event and measures no speed.
void ScrollRect::OnEnable() {
    dragging_ = false;
    hasPrevious_ = false;
    velocity = {};
}

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.get_if()) return v;
    return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// With no content or view this gives the view's own bounds, so the offset comes out zero and the
// normalized position 0.5.
ScrollRect::Bounds2 ScrollRect::ContentBounds(Vector2 delta) const {
    RectTransform* c = content.get_if();
    RectTransform* v = View();
    if (!c || !v) return ViewBounds();
    Rect r = c->rect();
    Vector2 min, max;
    if (c->parentRect() == v) {
        // A drag may write anchoredPosition several times between layout passes, and this way each
        // step sees the step before it.
        Vector3 p = c->LayoutPosition();  // from the rect values, not last frame's transform
        min = {p.x + r.x, p.y + r.y};
        max = {min.x + r.width, min.y + r.height};
    } else {
        auto corners = c->GetWorldCorners();
        min = v->WorldToLocal(corners[0]);
        max = v->WorldToLocal(corners[2]);
    }
    min = min + delta;
    max = max + delta;
    Bounds2 view = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        float size = Axis(max, a) - Axis(min, a);
        float viewSize = Axis(view.max, a) - Axis(view.min, a);
        // Small content is grown about its pivot, so it rests against the side its pivot names.
        // Content 60 high in a view of 100 with pivot y 1 has its min lowered by 40 and its max
        // kept, which holds it to the top.
        if (size < viewSize) {
            float excess = viewSize - size;
            float pivot = Axis(c->pivot, a);
            Axis(min, a) -= excess * pivot;
            Axis(max, a) += excess * (1 - pivot);
        }
    }
    return {min, max};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 b = ContentBounds(delta), view = ViewBounds();
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        // ContentBounds makes the content at least as large as the view, so apart from rounding a
        // gap can be open on one side only. With a view from 0 to 100 and content from 10 to 210
        // the offset is -10.
        if (Axis(b.min, a) > Axis(view.min, a))
            Axis(offset, a) = Axis(view.min, a) - Axis(b.min, a);
        else if (Axis(b.max, a) < Axis(view.max, a))
            Axis(offset, a) = Axis(view.max, a) - Axis(b.max, a);
    }
    return offset;
}

// An axis that is switched off keeps its present coordinate, whatever the caller worked out for
// it.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get_if();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

bool ScrollRect::LocalPoint(const PointerEventData& d, Vector2* local) const {
    RectTransform* v = View();
    return v && v->ScreenPointToLocal(d.screenPosition, local);
}

void ScrollRect::OnPointerDown(const PointerEventData& d) {
    if (d.button == 0) velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& d) {
    if (d.button != 0 || !content) return;
    // From the press, not from where the drag threshold was crossed: the content stays under the finger.
    PointerEventData press = d;
    press.screenPosition = d.pressScreenPosition;
    if (!LocalPoint(press, &pointerStart_)) return;
    // Paired with pointerStart_: OnDrag adds the pointer's whole travel to this start instead of
    // summing steps, so resistance at an edge does not build up as drift.
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& d) {
    if (!dragging_ || d.button != 0 || !content) return;
    Vector2 local;
    if (!LocalPoint(d, &local)) return;
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The bounds are measured where the content is now, so the proposed position goes in as a
    // difference from the current one.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Bounds2 view = ViewBounds();
        // The position now sits exactly on the edge, and the offset points back inward, so
        // subtracting lets part of the pull show. Pulled 50 too far right in a view 100 wide,
        // offset.x is -50, RubberDelta gives about -21.6 and the content shows 21.6 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    SetContentPosition(position);
}

// Velocity is left as LateUpdate last measured it, which is what carries the content on after
// release.
void ScrollRect::OnEndDrag(const PointerEventData& d) {
    if (d.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& d) {
    if (!content) return;
    Vector2 position = content->anchoredPosition;
    // A wheel step away from the user shows what is above: the content moves down.
    if (vertical)
        position.y -= d.scrollDelta * scrollSensitivity;
    else if (horizontal)
        position.x += d.scrollDelta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate's spring brings it back.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get_if();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    // During a drag the position belongs to OnDrag. A frame with no elapsed time is skipped too.
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vector2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float v = Axis(velocity, a);
                // The target is the edge itself, found afresh each frame from the current gap; v
                // enters with the speed left from the drag, so the spring takes over without a
                // jolt.
                Axis(position, a) = SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(velocity, a) = v;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a
                // speed of 1000 is 135 after one second. Below 1 unit per second it is cut to
                // zero, or the decay would go on creeping.
                float v = Axis(velocity, a) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(velocity, a) = v;
                Axis(position, a) += v * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        Vector2 now = (c->anchoredPosition - previous_) * (1 / dt);
        // Blends toward the latest speed so one uneven frame does not decide the throw: at dt 0.02
        // a fifth of the difference is taken, from 0.1 upwards the whole.
        float k = std::min(1.f, dt * 10);
        velocity = velocity + (now - velocity) * k;
    }
    if (hasPrevious_ && c->anchoredPosition != previous_) onValueChanged.Invoke(normalizedPosition());
    // Stored after the event, so a listener that moves the content does not cause another event
    // next frame by that move.
    previous_ = c->anchoredPosition;
    hasPrevious_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds2 b = ContentBounds(), view = ViewBounds();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        // The scrollable distance is the content's size beyond the view's. Content of 300 in a
        // view of 100 has 200; with its min 50 below the view's, the result is 0.25.
        float range = (Axis(b.max, a) - Axis(b.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        Axis(out, a) = range > 1e-4f ? (Axis(view.min, a) - Axis(b.min, a)) / range : 0.5f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.get_if();
    if (!c) return;
    Bounds2 b = ContentBounds(), view = ViewBounds();
    Vector2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        float range = (Axis(b.max, a) - Axis(b.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        if (range <= 1e-4f) continue;
        // The inverse of normalizedPosition: for 0.25 of a range of 200 the content's min must lie
        // 50 below the view's. An axis without range was skipped above and stays put.
        float wantMin = Axis(view.min, a) - Axis(p, a) * range;
        Axis(position, a) += wantMin - Axis(b.min, a);
    }
    c->anchoredPosition = position;
    velocity = {};
}

// The other axis is read and written back unchanged; if it has no range, its 0.5 is ignored.
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

}  // namespace engine
