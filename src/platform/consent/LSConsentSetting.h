#pragma once
// What the consent panels show of the company: its name, the three addresses the links open and
// the contact address. assets/settings/LSConsentSetting.json (a data folder overlay may change
// any of them).
#include <string>

#include "engine/core/Json.h"

struct LSConsentSetting {
    static constexpr const char* kSettingsName = "LSConsentSetting";

    std::string companyDisplayName;
    std::string termsOfServiceURL;
    std::string privacyPolicyURL;
    std::string advertisingPartnersURL;
    std::string emailAddressForCRM;

    // None of the five is empty.
    bool DidFillEverything() const;

    // The members that are texts; anything else is left empty with one error line.
    static LSConsentSetting FromJson(const engine::json::Json& object);
    static LSConsentSetting Load();
};
