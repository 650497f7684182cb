/*
 * Collects the two answers of this panel and hands them to the platform facade. Initialize puts
 * the panel in its starting state, and both toggle handlers lead to the one check that picks the
 * start button's look. The click doesn't depend on that look: it tests the terms toggle itself,
 * stores the answers and then raises the event.
 */
#include "platform/consent/ConsentEU.h"

#include "modules/locator/Facades.h"
#include "platform/consent/LSConsentSetting.h"

using OrvModule::DependencyResolver::Platform;

void ConsentEU::Initialize(const LSConsentSetting& setting) {
    SwitchOff(termsOfServiceToggle);
    SwitchOff(targetingAdsToggle);
    // SwitchOff calls no toggle handler, so the inactive look has to be set here.
    ShowButtonLook(false);
    termsOfServiceURL = setting.termsOfServiceURL;
    privacyPolicyURL = setting.privacyPolicyURL;
    advertisingPartnersURL = setting.advertisingPartnersURL;
    FillLabel(termsOfServiceCompanyLabel, termsFormat_, {setting.companyDisplayName});
    FillLabel(personalCompanyLabel, personalFormat_, {setting.companyDisplayName});
}

void ConsentEU::CheckToggleStatus() {
    // Active only with both on, though the terms alone let the player start.
    ShowButtonLook(IsOn(termsOfServiceToggle) && IsOn(targetingAdsToggle));
}

void ConsentEU::OnValueChangeTermsOfServiceToggle() {
    CheckToggleStatus();
}

void ConsentEU::OnValueChangeTargetingAdsToggle() {
    CheckToggleStatus();
}

void ConsentEU::OnClickStartPlayingButton() {
    if (!IsOn(termsOfServiceToggle)) return;
    Platform::IsTOSAgreed(true);
    // Called with false too when the toggle is off, so declining is passed on like accepting.
    Platform::IsTargetingAdsAgreed(IsOn(targetingAdsToggle));
    OnDidClickStartPlaying.Raise();
}

void ConsentEU::OnClickTermsOfSercvicesLink() {
    OpenLink(termsOfServiceURL);
}

void ConsentEU::OnClickPrivacyPolicyLink() {
    OpenLink(privacyPolicyURL);
}

void ConsentEU::OnClickAdvertisingNetworksAndTheirPartnersLink() {
    OpenLink(advertisingPartnersURL);
}
