/*
 * Declares the panel that LSConsent initializes, shows and then waits on through its event, while
 * ConsentTemplates connects the toggle, label and buttons to the members and handlers.
 */
#pragma once
// The panel for every other region: the terms alone.
#include "engine/core/Event.h"
#include "platform/consent/ConsentPanel.h"

namespace engine {
class Toggle;
}

class ConsentWorld : public ConsentPanel {
  public:
    engine::Event<> OnDidClickStartPlaying;
    engine::Ref<engine::Toggle> termsOfServiceToggle;
    // {0} company.
    engine::Ref<engine::Text> termsOfServiceLabel;
    std::string termsOfServiceURL, privacyPolicyURL, advertisingPartnersURL;

    void Initialize(const LSConsentSetting& setting) override;
    void CheckToggleStatus();
    void OnValueChangeTermsOfServiceToggle();
    void OnClickStartPlayingButton();
    void OnClickTermsOfSercvicesLink();
    void OnClickPrivacyPolicyLink();
    void OnClickAdvertisingNetworksAndTheirPartnersLink();
    std::string TypeName() const override { return "ConsentWorld"; }

  private:
    // The label's text with its placeholder, filled by FillLabel at the first Initialize and
    // reused by later ones.
    std::string termsFormat_;
};
