/*
 * Keeps the state of one palette tool and turns input into the choice of the current tool. A
 * click, or a chooser button through an OnSelected... call, ends in MakeCurrent, which writes
 * LEHelper::CurrentItem, the value the tools share. Update times a long press while the pointer is
 * over the tool and shows the chooser. The icon is held as data and copied to its view when there
 * is one.
 */
#include "editor/LEItem.h"

#include "editor/LEHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

engine::Toggle* LEItem::Switch() const { return gameObject().GetComponent<engine::Toggle>(); }

const char* LEItem::TypeLabel(TYPE type) {
    switch (type) {
        case TYPE::PIECE: return "PIECE";
        case TYPE::PANEL: return "PANEL";
        case TYPE::SHADE: return "SHADE";
        case TYPE::ETC: return "ETC";
        case TYPE::PORTAL: return "PORTAL";
        case TYPE::CONVEYOR: return "CONVEYOR";
        case TYPE::TRAILER: return "TRAILER";
        case TYPE::CAGE: return "CAGE";
    }
    // Reached only by a number cast to TYPE that has no enumerator, since the switch covers 0 to
    // 7.
    return "PIECE";
}

std::string LEItem::ToolName(TYPE type, int n) { return std::string("Tool_") + TypeLabel(type) + "_" + std::to_string(n); }

// The name follows the live fields, so a chooser that changes `index` can change it too; a PORTAL
// tool with portal OUT gives "Tool_PORTAL_2" whatever its index.
std::string LEItem::ToolName() const {
    if (type == TYPE::PORTAL) return ToolName(type, static_cast<int>(portal));
    if (type == TYPE::CONVEYOR) return ToolName(type, static_cast<int>(imageType));
    return ToolName(type, index);
}

void LEItem::CommonSelected(bool hideChooser) {
    if (hideChooser && variants) SetVariantsActive(false);
    MakeCurrent();
}

void LEItem::MakeCurrent() {
    LEHelper::CurrentItem = this;
    // Switch() goes through gameObject(), so it is asked only when there is an owner. The toggle
    // is set without notifying, so its onValueChanged listeners do not run.
    if (engine::Toggle* toggle = hasOwner() ? Switch() : nullptr) toggle->SetIsOnWithoutNotify(true);
}

void LEItem::OnSelectedEmpty(int value) {
    strength = static_cast<STRENGTH>(0);
    index = value;
    CommonSelected();
}

void LEItem::OnSelectedCreator(int value) {
    strength = static_cast<STRENGTH>(0);
    index = value;
    CommonSelected();
}

void LEItem::OnSelectedColor(int value) {
    color = static_cast<COLOR>(value);
    CommonSelected();
}

void LEItem::OnSelectedStrength(int value) {
    strength = static_cast<STRENGTH>(value);
    if (variants) SetVariantsActive(false);
    // Only value 2 shows the overlay; choosing another strength hides it again.
    if (engine::Image* overlay = subImageView.get_if()) overlay->gameObject().SetActive(value == 2);
    MakeCurrent();
}

void LEItem::OnSelectedShade(int value) {
    backlayers = static_cast<SHADED>(value);
    CommonSelected();
}

void LEItem::OnSelectedETC(int value) {
    index = value;
    CommonSelected();
}

void LEItem::OnSelectedSwitchPanelGroupIndex(int value) {
    switchPanelGroupIndex = value;
    CommonSelected();
}

void LEItem::OnSelectedConveyor() { MakeCurrent(); }

void LEItem::SetVariantsActive(bool active) {
    if (engine::GameObject* chooser = variants.get_if()) chooser->SetActive(active);
}

bool LEItem::VariantsActive() const {
    engine::GameObject* chooser = variants.get_if();
    return chooser && chooser->activeSelf();
}

void LEItem::UpdateImage(const LEImage& image) {
    // Only sprite and colour are taken here; icon.rotation keeps its value, which SetIcon then
    // replaces.
    icon.sprite = image.sprite;
    icon.color = image.color;
    if (engine::Image* view = iconView.get_if()) {
        view->SetSprite(icon.sprite.empty() ? nullptr : engine::Sprites::FindOrPlaceholder(icon.sprite));
        view->SetColor(icon.color);
    }
}

void LEItem::SetIcon(const LEImage& image) {
    UpdateImage(image);
    icon.rotation = image.rotation;
    if (engine::Image* view = iconView.get_if()) view->transform().SetLocalEulerAngles({0, 0, icon.rotation});
}

void LEItem::Update() {
    // The long press: over the tool with the primary button held for more than half a second
    // opens the chooser, and the timing starts again.
    const bool held = engine::Input::GetMouseButton(0) && isMouseOver;
    if (!held) {
        pressedSec = 0;
        return;
    }
    const float now = static_cast<float>(engine::Time::unscaledTime());
    // 0 stands for no press under way. Started at 10.0, a press opens the chooser on the first
    // frame past 10.5.
    if (pressedSec == 0) pressedSec = now;
    if (now - pressedSec > kLongPressSeconds) {
        SetVariantsActive(true);
        pressedSec = 0;
    }
}

void LEItem::OnPointerEnter(const engine::PointerEventData&) { isMouseOver = true; }
void LEItem::OnPointerExit(const engine::PointerEventData&) { isMouseOver = false; }
void LEItem::OnPointerClick(const engine::PointerEventData&) { MakeCurrent(); }

uint32_t LEItem::pointerHooks() const {
    return engine::PointerHook::Enter | engine::PointerHook::Exit | engine::PointerHook::Click;
}
