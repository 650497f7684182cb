/*
 * Loads the pause popup's three toggles from LSSoundHelper on entry and writes each switch back as
 * soon as its toggle is clicked. Both the reads and the writes negate the value, so the two sides
 * have to change together. Resume, quit and the back key end in PopupManager::Close.
 */
#include "screens/popups/PausePopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/PopupManager.h"

using OrvModule::LSSound::LSSoundHelper;

void PausePopupHandler::OnWillEnter(const engine::Value&) {
    // 1. Set without notifying: a toggle that fired here would stop and restart the music.
    if (engine::Toggle* t = toggleBGM.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableBGM());
    if (engine::Toggle* t = toggleSound.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableSFX());
    if (engine::Toggle* t = toggleHaptic.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableHaptic());
    LSSoundHelper::Play("popup_in");
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* object = items[i].get_if();
        if (!object) continue;
        engine::Transform* item = &object->transform();
        item->SetLocalScale(0.f);
        // The delay grows with the index: items 0, 1 and 2 start after 0, 0.03 and 0.06 s. An
        // empty entry is skipped but still uses up its step.
        engine::tween::Scale(*item, 1.f, kItemTime)->SetDelay(static_cast<float>(i) * kItemStep);
    }
}

void PausePopupHandler::OnWillLeave() {
    LSSoundHelper::Play("popup_out");
}

void PausePopupHandler::OnClickBGM(bool isOn) {
    LSSoundHelper::StopBGMAll(false);
    // Stored before it is read back below: isOn true stores false and the music stays stopped,
    // isOn false stores true and it starts again.
    LSSoundHelper::EnableBGM(!isOn);
    if (LSSoundHelper::EnableBGM()) LSSoundHelper::PlayBGM("bgm_play", 0, true, true);
}

void PausePopupHandler::OnClickSound(bool isOn) {
    LSSoundHelper::EnableSFX(!isOn);
}

void PausePopupHandler::OnClickHaptic(bool isOn) {
    LSSoundHelper::EnableHaptic(!isOn);
}

void PausePopupHandler::OnClickResume() {
    PopupManager::Close(static_cast<int>(EXIT_TYPE::RESUME));
}

void PausePopupHandler::OnClickQuit() {
    PopupManager::Close(static_cast<int>(EXIT_TYPE::QUIT));
}

void PausePopupHandler::OnEscape() {
    OnClickResume();
}
