/*
 * Polls the input once per frame, touch first and back key second, and raises static events.
 * `buttonDown` pairs the events: an up, press or drag is raised only after a down has been seen.
 */
#include "screenfw/widgets/InputManager.h"

#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using engine::Input;

void InputManager::Update() {
    if (!(engine::Time::timeScale() > 0)) return;
    TouchStep();
    if (CheckAndroidEscapeKeyState()) {
        timeEscape = static_cast<float>(engine::Time::unscaledTime());
        if (onEscape.HasListeners()) onEscape.Raise();
    }
}

void InputManager::TouchStep() {
    // The pointer counts as a touch in the frame it is let go too, so the release is seen.
    if (Input::touchCount() < 1 && !Input::GetMouseButtonUp(0)) return;
    engine::Vector2 p = Input::mousePosition();
    engine::Vector3 touch{p.x, p.y, 0};
    engine::Vector3 old = mousePosition;
    if (Input::GetMouseButtonDown(0) && !buttonDown) {
        buttonDown = true;
        mousePosition = touch;
        onMouseDown.Raise(mousePosition);
    } else if (Input::GetMouseButtonUp(0) && buttonDown) {
        buttonDown = false;
        mousePosition = touch;
        onMouseUp.Raise(mousePosition);
    } else if (Input::GetMouseButton(0) && buttonDown) {
        // Press carries the position of the previous step, drag the new one, and drag is raised
        // only if the two differ.
        onMousePress.Raise(mousePosition);
        mousePosition = touch;
        if (!(old == touch)) onMouseDrag.Raise(mousePosition);
    }
}

bool InputManager::CheckAndroidEscapeKeyState() {
    if (!engine::SystemInfo::IsAndroidOrEditor() || !Input::GetBackKeyUp()) return false;
    // After an escape at 10.0 s, a release at 10.5 s is ignored and one at 10.7 s counts.
    return static_cast<float>(engine::Time::unscaledTime()) - timeEscape > timeEscapeInterval;
}

void InputManager::ResetAndroidEscapeKeyState() {
    timeEscape = static_cast<float>(engine::Time::unscaledTime());
}
