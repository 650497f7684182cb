/*
 * Turns a settings document into the consent texts. Load fetches it by kSettingsName and hands it
 * to FromJson, which fills a fresh struct through a table that pairs each key with a pointer to
 * its member. DidFillEverything then tells a caller whether a text is still empty.
 */
#include "platform/consent/LSConsentSetting.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

bool LSConsentSetting::DidFillEverything() const {
    return !companyDisplayName.empty() && !termsOfServiceURL.empty() && !privacyPolicyURL.empty() &&
           !advertisingPartnersURL.empty() && !emailAddressForCRM.empty();
}

LSConsentSetting LSConsentSetting::FromJson(const engine::json::Json& object) {
    LSConsentSetting s;
    const std::pair<const char*, std::string*> members[] = {
        {"companyDisplayName", &s.companyDisplayName}, {"termsOfServiceURL", &s.termsOfServiceURL},
        {"privacyPolicyURL", &s.privacyPolicyURL},     {"advertisingPartnersURL", &s.advertisingPartnersURL},
        {"emailAddressForCRM", &s.emailAddressForCRM},
    };
    for (const auto& [key, out] : members) {
        // A missing key, or a document that is not an object, leaves the member empty without a
        // log line.
        if (!object.is_object() || !object.contains(key)) continue;
        const auto& v = object.at(key);
        if (v.is_string())
            *out = v.get<std::string>();
        else
            engine::Log::Error(std::string("settings/") + kSettingsName + ".json: \"" + key +
                               "\" is not a text");
    }
    return s;
}

LSConsentSetting LSConsentSetting::Load() {
    return FromJson(engine::Resources::LoadSettings(kSettingsName));
}
