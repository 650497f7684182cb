/*
 * Activates one of two objects and deactivates the other, from the toggle's state at Awake; a
 * missing toggle counts as off.
 */
#include "screens/uikit/ToogleHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

void ToogleHandler::Awake() {
    const auto* toggle = gameObject().GetComponent<engine::Toggle>();
    OnChangeState(toggle && toggle->isOn());
}

void ToogleHandler::OnChangeState(bool isOn) {
    if (engine::GameObject* on = On.get_if()) on->SetActive(isOn);
    if (engine::GameObject* off = Off.get_if()) off->SetActive(!isOn);
}
