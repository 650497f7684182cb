#pragma once
// The consent-country panel: the terms (required) and ad targeting (optional). The start button
// looks active only with both on, yet works with the terms alone.
#include "engine/core/Event.h"
#include "platform/consent/ConsentPanel.h"

namespace engine {
class Toggle;
}

class ConsentEU : public ConsentPanel {
  public:
    static constexpr const char* kResourcePrefix = "ConsentEU_";

    engine::Event<> OnDidClickStartPlaying;
    engine::Ref<engine::Toggle> termsOfServiceToggle;
    engine::Ref<engine::Toggle> targetingAdsToggle;
    // {0} company.
    engine::Ref<engine::Text> termsOfServiceCompanyLabel;
    engine::Ref<engine::Text> personalCompanyLabel;
    std::string termsOfServiceURL, privacyPolicyURL, advertisingPartnersURL;

    void Initialize(const LSConsentSetting& setting) override;
    void CheckToggleStatus();
    void OnValueChangeTermsOfServiceToggle();
    void OnValueChangeTargetingAdsToggle();
    void OnClickStartPlayingButton();
    void OnClickTermsOfSercvicesLink();
    void OnClickPrivacyPolicyLink();
    void OnClickAdvertisingNetworksAndTheirPartnersLink();
    std::string TypeName() const override { return "ConsentEU"; }

  private:
    std::string termsFormat_, personalFormat_;
};
