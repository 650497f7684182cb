/*
 * Derives one visual state from the pointer flags and interactability, and starts a tint fade when
 * that state changes. Pointer handlers set the flags and call Refresh, which compares the new
 * state with the last one shown before calling DoStateTransition. Update polls as well, because
 * interactable or a canvas group can change without a call here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

// A pointer may have left while this was disabled, so old flags are dropped and the colour is set
// without a fade.
void Selectable::OnEnable() {
    hovered_ = pressed_ = false;
    Refresh(true);
}

void Selectable::Update() {
    Refresh(false);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// The order is the priority: disabled hides pressed, and pressed hides highlighted. The flags
// survive a non-interactable spell and show again afterwards.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(const PointerEventData& d) {
    if (d.button != 0) return;
    pressed_ = true;
    Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& d) {
    if (d.button != 0) return;
    pressed_ = false;
    Refresh(false);
}

void Selectable::Refresh(bool instant) {
    SelectionState state = currentSelectionState();
    // shownOnce_ lets the first call through even when the state equals shown_'s initial Normal.
    if (shownOnce_ && state == shown_ && !instant) return;
    shown_ = state;
    shownOnce_ = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get_if();
    if (!g && !targetGraphic) {  // the graphic may have been added after the selectable
        targetGraphic = gameObject().GetComponent<Graphic>();
        g = targetGraphic.get_if();
    }
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float k = colors.colorMultiplier;
    // The multiplier scales alpha too: at 2, the default disabled alpha of 0.5 becomes 1.
    c = {c.r * k, c.g * k, c.b * k, c.a * k};
    g->CrossFadeColor(c, instant ? 0.f : colors.fadeDuration);
}

}  // namespace engine
