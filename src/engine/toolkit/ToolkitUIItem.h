#pragma once
// The toolkit's clickable UI item on an object with a box collider: OnDown on a press, OnUp when
// the press ends (released, or the pointer left it while held), OnRelease when the pointer that
// pressed it is let go anywhere, OnClick when it is released over the item.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class ToolkitUIItem : public Component {
  public:
    Event<> OnDown;
    Event<> OnUp;
    Event<> OnRelease;
    Event<> OnClick;

    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

  private:
    bool pressed_ = false;  // the press is on and over the item
    bool held_ = false;     // the press began on the item and is not released
};

}  // namespace engine
