/*
 * Runs a palette toggle whose sub-panel offers alternative pictures. Update turns a secondary
 * press and release into OnPointerClick(1), primary clicks arrive through the pointer hook, and
 * both work on the same panel. OnSubSelected stores the chosen picture and paints it on the
 * toggle.
 */
#include "editor/EditItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace {

// Whether the front UI graphic under the pointer is the object or inside it.
bool PointerOver(const engine::GameObject& object) {
    auto* ui = engine::Engine::Get().FindSystem<engine::UiSystem>();
    if (!ui) return false;
    const auto hits = ui->RaycastAll(engine::Input::mousePosition());
    // The front hit alone decides, so an item covered by another graphic does not count as under
    // the pointer.
    if (hits.empty()) return false;
    for (engine::Transform* t = &hits.front().graphic->transform(); t; t = t->parent())
        if (&t->gameObject() == &object) return true;
    return false;
}

}  // namespace

void EditItem::Awake() { toggle = engine::Ref<engine::Toggle>(gameObject().GetComponent<engine::Toggle>()); }

void EditItem::Update() {
    if (engine::Input::GetMouseButtonDown(1)) secondaryPressedOver = PointerOver(gameObject());
    // A press that began elsewhere, or a release elsewhere, gives no click; the flag is reset
    // either way.
    if (engine::Input::GetMouseButtonUp(1)) {
        const bool click = secondaryPressedOver && PointerOver(gameObject());
        secondaryPressedOver = false;
        if (click) OnPointerClick(1);
    }
}

bool EditItem::SubPanelShown() const {
    engine::GameObject* panel = subPanel.get_if();
    return panel && panel->activeSelf();
}

void EditItem::OnPointerClick(int button) {
    engine::GameObject* panel = subPanel.get_if();
    if (button == 0) {
        if (panel && SubPanelShown()) panel->SetActive(false);
    } else if (button == 1) {
        // Switched on before the panel changes; OnSelected closes the panel just for a toggle that
        // is off.
        if (engine::Toggle* t = toggle.get_if()) t->SetIsOn(true);
        if (panel) panel->SetActive(!SubPanelShown());
    }
}

void EditItem::OnSelected() {
    engine::Toggle* t = toggle.get_if();
    if (t && !t->isOn() && subPanel) subPanel->SetActive(false);
}

// The picture is stored even when there is no toggle or its target graphic is not an Image.
void EditItem::OnSubSelected(int index) {
    if (index < 0 || index >= static_cast<int>(subImages.size())) return;
    image = subImages[index];
    if (engine::Toggle* t = toggle.get_if()) {
        if (auto* view = dynamic_cast<engine::Image*>(t->targetGraphic.get_if())) {
            view->SetSprite(image.sprite.empty() ? nullptr : engine::Sprites::FindOrPlaceholder(image.sprite));
            view->SetColor(image.color);
            view->transform().SetLocalEulerAngles({0, 0, image.rotation});
        }
    }
    if (subPanel) subPanel->SetActive(false);
}
