#pragma once
// What the attribution service reports, by operation name on the object
// "AppsFlyerTrackerCallbacks": conversion data becomes the campaign name and the analytics user
// property "c"; app-open attribution is logged; an invite link is kept.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class AppsFlyerTrackerCallbacks : public engine::Component {
  public:
    static std::optional<std::string> inviteLink;
    // A text view for printCallback, when there is one.
    engine::Ref<engine::Text> callbacks;

    AppsFlyerTrackerCallbacks();

    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    void onAppOpenAttribution(const std::string& validateResult);
    void onAppOpenAttributionFailure(const std::string& error);
    void onInviteLinkGenerated(const std::string& link);
    void onInviteLinkGeneratedFail(const std::string& error);
    void printCallback(const std::string& str);
    // Waits for the analytics check, then sets "c" to the campaign name.
    engine::Routine CoInitCampaignNameForFirebase();

    void Awake() override;
    void Start() override;
};
