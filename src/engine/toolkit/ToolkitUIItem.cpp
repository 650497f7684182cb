/*
 * Turns pointer calls into item events through two flags. Leaving the item ends the press but not
 * the hold, so a later pointer up raises OnRelease without a second OnUp.
 */
#include "engine/toolkit/ToolkitUIItem.h"

namespace engine {

void ToolkitUIItem::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    held_ = true;
    OnDown.Raise();
}

void ToolkitUIItem::OnPointerExit(const PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    OnUp.Raise();
}

void ToolkitUIItem::OnPointerUp(const PointerEventData&) {
    if (pressed_) {
        pressed_ = false;
        OnUp.Raise();
    }
    if (held_) {
        held_ = false;
        OnRelease.Raise();
    }
}

void ToolkitUIItem::OnPointerClick(const PointerEventData&) {
    OnClick.Raise();
}

}  // namespace engine
