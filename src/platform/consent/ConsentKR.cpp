/*
 * Lets the player start once both toggles are on, writing the agreement straight to the
 * preferences rather than through the platform facade. Both toggle handlers lead to one check for
 * the button's look, and the click repeats the test because the look blocks nothing.
 */
#include "platform/consent/ConsentKR.h"

#include "engine/storage/Preferences.h"
#include "engine/ui/Toggle.h"
#include "platform/consent/LSConsentSetting.h"

void ConsentKR::Initialize(const LSConsentSetting& setting) {
    SwitchOff(termsOfServiceToggle);
    SwitchOff(protectionPolicyToggle);
    // SwitchOff calls no handler; with both toggles off, this picks the inactive look.
    CheckToggleStatus();
    FillLabel(termsOfServicesLabel, termsFormat_,
              {setting.companyDisplayName, setting.privacyPolicyURL, setting.emailAddressForCRM,
               setting.emailAddressForCRM});
}

void ConsentKR::CheckToggleStatus() {
    ShowButtonLook(IsOn(termsOfServiceToggle) && IsOn(protectionPolicyToggle));
}

void ConsentKR::OnClickTermsOfServiceToggle() {
    CheckToggleStatus();
}

void ConsentKR::OnClickProtectionPolicyToggle() {
    CheckToggleStatus();
}

void ConsentKR::OnClickStartPlayingButton() {
    if (!IsOn(termsOfServiceToggle) || !IsOn(protectionPolicyToggle)) return;
    engine::Preferences::SetInt("LS_TermsAgree", 1);
    // Saved before the event, whose subscribers let the game go on.
    engine::Preferences::Save();
    OnDidClickStartPlaying.Raise();
}
