/*
 * Lets the player change the ad-targeting answer after the first consent. The toggle's handler
 * stores each change as it happens, so the save button has nothing left to write and only raises
 * the event that closes the panel. Initialize leaves the toggle alone; Show sets it from the
 * stored flag every time.
 */
#include "platform/consent/ConsentTargetingAds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "modules/locator/Facades.h"
#include "platform/consent/ConsentTemplates.h"
#include "platform/consent/LSConsentSetting.h"

using OrvModule::DependencyResolver::Platform;

void ConsentTargetingAds::Initialize(const LSConsentSetting& setting) {
    advertisingPartnersURL = setting.advertisingPartnersURL;
    privacyPolicyURL = setting.privacyPolicyURL;
    FillLabel(termsOfServiceLabel, termsFormat_, {setting.companyDisplayName});
}

void ConsentTargetingAds::Show() {
    // LSConsent::ShowOptOutAdsSetting doesn't make the dispatcher itself, as Begin does, so it is
    // made here.
    ConsentTemplates::EnsureEventSystem();
    // Shown as stored without telling the toggle's listener: showing is no new choice.
    if (engine::Toggle* t = targetingAdsToggle.get_if())
        t->SetIsOnWithoutNotify(Platform::IsTargetingAdsAgreed());
    gameObject().SetActive(true);
}

void ConsentTargetingAds::OnClickTargetingAdsToggle(bool isOn) {
    Platform::IsTargetingAdsAgreed(isOn);
}

void ConsentTargetingAds::OnClickSaveButton() {
    OnDidClickSave.Raise();
}

void ConsentTargetingAds::OnClickAdvertisingNetworksAndTheirPartnersLink() {
    OpenLink(advertisingPartnersURL);
}

void ConsentTargetingAds::OnClickHereLink() {
    OpenLink(privacyPolicyURL);
}
