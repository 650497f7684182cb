/*
 * Shows the stored sound, effect and vibration settings as toggles and writes each change straight
 * back through the sound helper, so closing has nothing left to save. The toggles are inverted: on
 * means the feature is disabled, and both the reading on entry and the click methods negate the
 * value. The other buttons hand over to outside services or close the popup.
 */
#include "screens/popups/SettingPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "metagame/Tillbox.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/consent/LSConsent.h"
#include "platform/Platform.h"
#include "screenfw/PopupManager.h"
#include "services/HelpShiftManager.h"

using OrvModule::LSSound::LSSoundHelper;

void SettingPopupHandler::OnWillEnter(const engine::Value&) {
    // Set without notifying: a toggle that fired here would stop and restart the music.
    if (engine::Toggle* t = toggleBGM.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableBGM());
    if (engine::Toggle* t = toggleSound.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableSFX());
    if (engine::Toggle* t = toggleHaptic.get_if()) t->SetIsOnWithoutNotify(!LSSoundHelper::EnableHaptic());
    if (engine::GameObject* policy = policyButton.get_if())
        policy->SetActive(Larkspire::Platform::IsNeedTargetingAdsAgree());
}

void SettingPopupHandler::OnClickBGM(bool isOn) {
    // Whatever is playing stops first, in either direction. The setting is then read back, and the
    // main music starts only if it is enabled: isOn true stores false and leaves silence.
    LSSoundHelper::StopBGMAll(false);
    LSSoundHelper::EnableBGM(!isOn);
    if (LSSoundHelper::EnableBGM()) LSSoundHelper::PlayBGM("bgm_main", 0, true, true);
}

void SettingPopupHandler::OnClickSound(bool isOn) {
    // A toggle switched on arrives as true and is stored as disabled.
    LSSoundHelper::EnableSFX(!isOn);
}

void SettingPopupHandler::OnClickHaptic(bool isOn) {
    LSSoundHelper::EnableHaptic(!isOn);
}

void SettingPopupHandler::OnClickSupport() {
    // Without a set-up support desk the button does nothing.
    if (HelpShiftManager* help = HelpShiftManager::Instance()) help->ShowHelp();
}

void SettingPopupHandler::OnClickRate() {
    Larkspire::Store::Tillbox::OpenStore(std::nullopt, true);
}

void SettingPopupHandler::OnClickPolicy() {
    LSConsent::ShowOptOutAdsSetting(nullptr);
}

void SettingPopupHandler::OnClickClose() {
    PopupManager::Close();
}

void SettingPopupHandler::OnClickQuit() {
    PopupManager::Close();
}

void SettingPopupHandler::OnClickConnect() {
    // The social connection is not offered: the button stays without an action.
}

void SettingPopupHandler::OnEscape() {
    // The back key closes without a result, like the close button.
    OnClickClose();
}
