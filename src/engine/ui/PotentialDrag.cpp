/*
 * Watches the input system's pressed object and tells components that a drag may be starting.
 * OnInput acts on the change from nothing pressed to something pressed, then walks up the parents
 * to the first object with takers. The same event data goes to each taker on that object.
 */
#include "engine/ui/PotentialDrag.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace engine {

void PotentialDragSystem::Enable() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Get();
    e.System<InputSystem>();
    e.System<PotentialDragSystem>();
}

void PotentialDragSystem::OnInput() {
    auto* input = Engine::Get().FindSystem<InputSystem>();
    GameObject* pressed = input ? input->pressedObject() : nullptr;
    // A gesture that began this frame: held now and not before (a press and release within
    // one frame never starts a drag).
    bool begins = pressed && !wasPressed_;
    // Updated before the early return, so that a release is noticed and the next press counts as
    // new.
    wasPressed_ = pressed != nullptr;
    if (!begins) return;
    PointerEventData data;
    data.screenPosition = data.pressScreenPosition = input->mousePosition();
    if (Camera* camera = Camera::main())
        data.worldPosition = data.pressWorldPosition =
            camera->ScreenToWorldPoint({data.screenPosition.x, data.screenPosition.y, 0});
    for (GameObject* o = pressed; o; o = o->parent()) {
        // Takers are held as Refs and checked again before each call, since one handler may
        // destroy or disable another.
        std::vector<Ref<Component>> takers;
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && (c->pointerHooks() & PointerHook::PotentialDrag))
                takers.emplace_back(c.get());
        if (takers.empty()) continue;
        for (auto& ref : takers)
            if (Component* c = ref.get_if(); c && c->isActiveAndEnabled())
                c->SafeCall("OnInitializePotentialDrag", [&] { c->OnInitializePotentialDrag(data); });
        return;
    }
}

}  // namespace engine
