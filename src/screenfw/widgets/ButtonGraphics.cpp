/*
 * Spreads a button's state colour over a whole subtree of graphics. A state change runs the base
 * button's transition, picks the state's colour, and fades it onto the list that Graphics gathers
 * once.
 */
#include "screenfw/widgets/ButtonGraphics.h"

#include "engine/core/GameObject.h"

const std::vector<engine::Ref<engine::Graphic>>& ButtonGraphics::Graphics() {
    // targetGraphic has to be set before the first call: the list is gathered once, stays empty if
    // there was no target, and does not pick up children added later.
    if (!collected_) {
        collected_ = true;
        if (engine::Graphic* target = targetGraphic.get_if())
            for (engine::Graphic* g : target->gameObject().GetComponentsInChildren<engine::Graphic>(true))
                graphics_.emplace_back(g);
    }
    return graphics_;
}

void ButtonGraphics::DoStateTransition(SelectionState state, bool instant) {
    // 1.
    Button::DoStateTransition(state, instant);
    // 2.
    engine::Color c = engine::Color::black;
    // A state outside these four would leave the colour black.
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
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
    // 3.
    if (gameObject().activeInHierarchy() && transition == Transition::ColorTint) StartColorTweenRecursive(c, instant);
}

void ButtonGraphics::StartColorTweenRecursive(engine::Color color, bool instant) {
    // Graphics destroyed since the gathering are skipped; an instant change is a fade of length 0.
    for (const auto& ref : Graphics())
        if (engine::Graphic* g = ref.get_if()) g->CrossFadeColor(color, instant ? 0 : colors.fadeDuration);
}
