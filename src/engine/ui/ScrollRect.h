#pragma once
// Scrolls its content inside its viewport by drag and wheel. Elastic: the content may be pulled
// past its edges against a growing resistance and springs back (elasticity seconds); clamped:
// it stops at them; unrestricted: neither. With inertia the content keeps moving after a drag,
// its speed falling by decelerationRate per second. Runs in unscaled time. Content bounds are
// those of the last layout pass.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: its own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;  // canvas units per wheel step
    Vector2 velocity;
    UiEvent<Vector2> onValueChanged;  // the normalized position

    // 0 to 1 on each axis: left to right, bottom to top; 0.5 when the content fits.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& d) override;
    void OnBeginDrag(const PointerEventData& d) override;
    void OnDrag(const PointerEventData& d) override;
    void OnEndDrag(const PointerEventData& d) override;
    void OnScroll(const PointerEventData& d) override;
    uint32_t pointerHooks() const override {
        return PointerHook::Down | PointerHook::Dragging | PointerHook::Scroll;
    }

  private:
    struct Bounds2 {
        Vector2 min, max;
    };
    RectTransform* View() const;
    Bounds2 ViewBounds() const;
    // The content's bounds in the viewport's space, grown to the view's size where smaller.
    Bounds2 ContentBounds(Vector2 delta = {}) const;
    // How far the content must move (by delta first) to be back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    bool LocalPoint(const PointerEventData& d, Vector2* local) const;

    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, previous_;
    bool hasPrevious_ = false;
};

}  // namespace engine
