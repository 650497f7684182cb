/*
 * Turns the attribution service's text messages into game state. The constructor maps message
 * names to methods; conversion data then passes through JSON checks into AppsFlyerManager's
 * campaign name, and a coroutine copies that name to analytics once the Firebase check has
 * finished. Payloads that fail a check leave the earlier campaign name in place and start no
 * coroutine.
 */
#include "services/AppsFlyerTrackerCallbacks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/ui/Text.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"
#include "sdk/analytics/Analytics.h"
#include "services/AppsFlyerManager.h"
#include "services/FirebaseInitializer.h"

using Larkspire::Diagnostics::Debugger;

// Static, so the link outlives the component; it stays unset until a link arrives, and
// AppsFlyerManager::Reset clears it.
std::optional<std::string> AppsFlyerTrackerCallbacks::inviteLink;

namespace {

// A member that counts only as a text.
std::optional<std::string> TextMember(const nlohmann::json& object, const char* key) {
    // Absent, null and numeric members all give nullopt, so callers need a single test.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

AppsFlyerTrackerCallbacks::AppsFlyerTrackerCallbacks() {
    // Wraps a member function as a message handler. An argument that is not a text reaches the
    // method as an empty string.
    auto text = [this](void (AppsFlyerTrackerCallbacks::*op)(const std::string&)) {
        return [this, op](const engine::Value& argument) {
            (this->*op)(argument.AsString().value_or(std::string()));
        };
    };
    // The message names are the contract with the sender: renaming a method is harmless, but
    // changing one of these strings disconnects its message.
    RegisterMessage("didReceiveConversionData", text(&AppsFlyerTrackerCallbacks::didReceiveConversionData));
    RegisterMessage("didReceiveConversionDataWithError",
                    text(&AppsFlyerTrackerCallbacks::didReceiveConversionDataWithError));
    RegisterMessage("onAppOpenAttribution", text(&AppsFlyerTrackerCallbacks::onAppOpenAttribution));
    RegisterMessage("onAppOpenAttributionFailure",
                    text(&AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure));
    RegisterMessage("onInviteLinkGenerated", text(&AppsFlyerTrackerCallbacks::onInviteLinkGenerated));
    RegisterMessage("onInviteLinkGeneratedFail", text(&AppsFlyerTrackerCallbacks::onInviteLinkGeneratedFail));
    RegisterMessage("printCallback", text(&AppsFlyerTrackerCallbacks::printCallback));
}

void AppsFlyerTrackerCallbacks::Awake() {
    // Answers can arrive after a scene change, so the receiving object has to survive scene loads.
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void AppsFlyerTrackerCallbacks::Start() {
    engine::Log::Info("AppsFlyerTrackerCallbacks on Start");
}

void AppsFlyerTrackerCallbacks::didReceiveConversionData(const std::string& conversionData) {
    Debugger::Log("AppsFlyerTrackerCallbacks::didReceiveConversionData: " + conversionData);
    // Any object will do: only "af_status" and "campaign" are read, and only as texts, so a
    // payload with a number or a flag keeps its campaign.
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(conversionData);
    } catch (const nlohmann::json::exception& e) {
        Debugger::Log(std::string("didReceiveConversionData Exception: ") + e.what());
        return;
    }
    // Valid JSON such as 12 or [1] gets past the parser but has no named members to read.
    if (!data.is_object()) return;
    const auto status = TextMember(data, "af_status");
    if (!status) return;
    // The comparison is exact and case-sensitive. An organic install gets the fixed name
    // "organic", even if the payload also carries a campaign.
    if (*status == "Organic") {
        AppsFlyerManager::CampaignName("organic");
    } else {
        // For example, {"af_status":"Non-organic","campaign":"spring"} stores "spring"; without a
        // text campaign the old name stays and analytics is not touched.
        const auto campaign = TextMember(data, "campaign");
        if (!campaign) return;
        AppsFlyerManager::CampaignName(*campaign);
    }
    // The name is not passed along: the coroutine reads it after its wait, so if two payloads
    // arrive before the check ends, both coroutines send the later name.
    TaskManager::StartCoroutine(CoInitCampaignNameForFirebase());
}

void AppsFlyerTrackerCallbacks::didReceiveConversionDataWithError(const std::string&) {
    engine::Log::Info("AppsFlyerTrackerCallbacks::didRecieveConversionDataWithError");
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& validateResult) {
    engine::Log::Info("onAppOpenAttribution : " + validateResult);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    engine::Log::Info("onAppOpenAttributionFailure : " + error);
}

// The latest link replaces an earlier one; a failure message leaves the stored link alone.
void AppsFlyerTrackerCallbacks::onInviteLinkGenerated(const std::string& link) {
    inviteLink = link;
}

void AppsFlyerTrackerCallbacks::onInviteLinkGeneratedFail(const std::string&) {}

void AppsFlyerTrackerCallbacks::printCallback(const std::string& str) {
    // Without a live text view the message is dropped.
    if (engine::Text* view = callbacks.get_if()) view->text += str + "\n";
}

engine::Routine AppsFlyerTrackerCallbacks::CoInitCampaignNameForFirebase() {
    while (!FirebaseInitializer::FinishedCheckFirebase()) co_await engine::NextFrame();
    // Straight to the service, past the gateway's gate and reservations: conversion data only
    // comes from a started attribution service, which a consent country starts only with the
    // terms agreed.
    if (FirebaseInitializer::CheckAndFixedFirebase())
        sdk::Analytics::Current()->SetUserProperty("c", AppsFlyerManager::CampaignName());
    else
        Debugger::Log(
            "AppsFlyerTrackerCallbacks : the analytics service cannot be used, no campaign property");
}
