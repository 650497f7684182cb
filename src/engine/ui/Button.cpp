/*
 * Turns a pointer click into onClick, for button 0 and only while interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& d) {
    if (d.button != 0 || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
