/*
 * Enters a blocker in the input system while it is enabled and asks that system which blocker
 * wins.
 */
#include "engine/input/InputBlocker.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputBlocker* InputBlocker::Active() {
    if (!Engine::Exists()) return nullptr;
    auto* input = Engine::Get().FindSystem<InputSystem>();
    return input ? input->activeBlocker() : nullptr;
}

void InputBlocker::OnEnable() {
    Engine::Get().System<InputSystem>().AddBlocker(this);
}

void InputBlocker::OnDisable() {
    // Find rather than System: switching off must not create an input system.
    if (auto* input = Engine::Get().FindSystem<InputSystem>()) input->RemoveBlocker(this);
}

}  // namespace engine
