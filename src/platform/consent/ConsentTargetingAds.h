#pragma once
// The ad-targeting panel of the settings popup: its switch writes the flag at once, Save closes.
#include "engine/core/Event.h"
#include "platform/consent/ConsentPanel.h"

namespace engine {
class Toggle;
}

class ConsentTargetingAds : public ConsentPanel {
  public:
    engine::Event<> OnDidClickSave;
    engine::Ref<engine::Toggle> targetingAdsToggle;
    // {0} company.
    engine::Ref<engine::Text> termsOfServiceLabel;
    std::string advertisingPartnersURL, privacyPolicyURL;

    void Initialize(const LSConsentSetting& setting) override;
    // Also makes the UI event dispatcher when none exists and shows the stored flag.
    void Show() override;
    void OnClickTargetingAdsToggle(bool isOn);
    void OnClickSaveButton();
    void OnClickAdvertisingNetworksAndTheirPartnersLink();
    void OnClickHereLink();
    std::string TypeName() const override { return "ConsentTargetingAds"; }

  private:
    std::string termsFormat_;
};
