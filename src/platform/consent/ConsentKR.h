#pragma once
// The Korean panel: two required agreements (terms of service, protection of personal
// information); Start stores the older integer agreement "LS_TermsAgree" = 1 and nothing about
// ad targeting.
#include "engine/core/Event.h"
#include "platform/consent/ConsentPanel.h"

namespace engine {
class Toggle;
}

class ConsentKR : public ConsentPanel {
  public:
    static constexpr const char* kResourcePrefix = "ConsentKR_";

    engine::Event<> OnDidClickStartPlaying;
    engine::Ref<engine::Toggle> termsOfServiceToggle;
    engine::Ref<engine::Toggle> protectionPolicyToggle;
    // {0} company, {1} privacy-policy address, {2} and {3} the contact address.
    engine::Ref<engine::Text> termsOfServicesLabel;

    void Initialize(const LSConsentSetting& setting) override;
    void CheckToggleStatus();
    void OnClickTermsOfServiceToggle();
    void OnClickProtectionPolicyToggle();
    void OnClickStartPlayingButton();
    std::string TypeName() const override { return "ConsentKR"; }

  private:
    std::string termsFormat_;
};
