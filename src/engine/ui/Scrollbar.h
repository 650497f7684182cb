#pragma once
// A scroll bar: a handle inside its own rect (or the handle's parent's) covering `size` of the
// track at `value` (0 to 1 along its direction). Setting the value (clamped) raises
// onValueChanged when it changes; dragging the handle sets it, as does a press on the track
// beside the handle. The layout pass places the handle by its anchors.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Scrollbar : public Selectable, public LayoutController {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    // The handle's anchors from size and value.
    void SetLayout(RectTransform& rect) override;
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& d) override;
    void OnBeginDrag(const PointerEventData& d) override;
    void OnDrag(const PointerEventData& d) override;
    uint32_t roles() const override { return ComponentRole::LayoutController; }
    uint32_t pointerHooks() const override { return Selectable::pointerHooks() | PointerHook::Dragging; }

  private:
    RectTransform* Track() const;
    // The value that puts the handle's centre less the grab offset under a screen point.
    bool ValueAt(Vector2 screen, float* v) const;

    float value_ = 0;
    float size_ = 0.2f;
    float grab_ = 0;  // pointer's offset from the handle's centre along the axis, in track units
};

}  // namespace engine
