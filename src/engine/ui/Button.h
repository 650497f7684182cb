#pragma once
// A clickable selectable: onClick runs when a press and release land on it without a drag,
// while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& d) override;
    uint32_t pointerHooks() const override { return Selectable::pointerHooks() | PointerHook::Click; }
};

}  // namespace engine
