/*
 * Asks for the terms and nothing else, so one toggle decides both the button's look and whether a
 * click counts. An accepted click stores the agreement through the platform facade, leaves the
 * ad-targeting flag as it is and then raises the event.
 */
#include "platform/consent/ConsentWorld.h"

#include "modules/locator/Facades.h"
#include "platform/consent/LSConsentSetting.h"

using OrvModule::DependencyResolver::Platform;

void ConsentWorld::Initialize(const LSConsentSetting& setting) {
    SwitchOff(termsOfServiceToggle);
    // Set directly, since SwitchOff doesn't trigger CheckToggleStatus.
    ShowButtonLook(false);
    termsOfServiceURL = setting.termsOfServiceURL;
    privacyPolicyURL = setting.privacyPolicyURL;
    advertisingPartnersURL = setting.advertisingPartnersURL;
    FillLabel(termsOfServiceLabel, termsFormat_, {setting.companyDisplayName});
}

void ConsentWorld::CheckToggleStatus() {
    ShowButtonLook(IsOn(termsOfServiceToggle));
}

void ConsentWorld::OnValueChangeTermsOfServiceToggle() {
    CheckToggleStatus();
}

void ConsentWorld::OnClickStartPlayingButton() {
    // The inactive look is just a sprite, so a click can still arrive and is turned away here.
    if (!IsOn(termsOfServiceToggle)) return;
    Platform::IsTOSAgreed(true);
    OnDidClickStartPlaying.Raise();
}

void ConsentWorld::OnClickTermsOfSercvicesLink() {
    OpenLink(termsOfServiceURL);
}

void ConsentWorld::OnClickPrivacyPolicyLink() {
    OpenLink(privacyPolicyURL);
}

void ConsentWorld::OnClickAdvertisingNetworksAndTheirPartnersLink() {
    OpenLink(advertisingPartnersURL);
}
