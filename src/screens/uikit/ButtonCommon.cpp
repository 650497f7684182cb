#include "screens/uikit/ButtonCommon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/LSSoundHelper.h"

using OrvModule::LSSound::LSSoundHelper;

std::string ButtonCommon::SoundOf(ButtonType type) {
    switch (type) {
        case ButtonType::SELECT:
            return "btn_onoff";
        case ButtonType::ITEM:
            return "btn_item";
        case ButtonType::DEFAULT:
        default:
            return "btn_default";
    }
}

void ButtonCommon::Start() {
    soundFilename = SoundOf(buttonType);
    if (!selectForm.get_if()) selectForm = engine::Ref<engine::GameObject>(&gameObject());
}

engine::Transform& ButtonCommon::Form() {
    if (engine::GameObject* form = selectForm.get_if()) return form->transform();
    return transform();
}

uint32_t ButtonCommon::pointerHooks() const {
    return engine::PointerHook::Down | engine::PointerHook::Up | engine::PointerHook::Enter |
           engine::PointerHook::Exit;
}

void ButtonCommon::OnPointerDown(const engine::PointerEventData&) {
    // A press in the button's first frame comes before its start.
    if (soundFilename.empty()) soundFilename = SoundOf(buttonType);
    LSSoundHelper::Play(soundFilename, false, 1);
    isClicked = true;
    PointerDown();
}

void ButtonCommon::OnPointerUp(const engine::PointerEventData&) {
    isClicked = false;
    PointerUp();
}

// Off and back on while held: the shrink follows the pointer, silently.
void ButtonCommon::OnPointerExit(const engine::PointerEventData&) {
    if (isClicked) PointerUp();
}

void ButtonCommon::OnPointerEnter(const engine::PointerEventData&) {
    if (isClicked) PointerDown();
}

// A new tween does not stop a running one: the later one wins as they overlap.
void ButtonCommon::PointerDown() {
    engine::tween::Scale(Form(), kPressedScale, kScaleTime);
}

void ButtonCommon::PointerUp() {
    engine::tween::Scale(Form(), 1.f, kScaleTime);
}
