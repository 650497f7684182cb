/*
 * Builds promotion postbacks as GET addresses and sends them from a coroutine. AfterSceneLoad must
 * run first, as it fills the static endpoints and advertising id that Send reads.
 * SendCPImpressionEvent and SendCPClickEvent both go through Send, which forces the campaign
 * constants, validates, assembles the query and hands it to SendEventLog. Only an impression
 * carries the advertising id. Failures end in a log line or a silent return, and callers get no
 * result.
 */
#include "services/AppsFlyerCustomSender.h"

#include <algorithm>
#include <memory>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/UrlEncoding.h"
#include "engine/net/NetworkStatus.h"
#include "modules/network/WebRequestHelper.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"

namespace {

constexpr float kRequestTimeout = 10.f;

// A missing key or a value that is not a string gives empty text, which for an endpoint means that
// Send stops before the request.
std::string SettingText(const nlohmann::ordered_json& settings, const char* key) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a mutable iterator to the first match, so Send can overwrite the value in place; end()
// means the key is absent.
auto Find(AppsFlyerCustomSender::Parameters& parameters, const std::string& key) {
    return std::find_if(parameters.begin(), parameters.end(),
                        [&key](const auto& p) { return p.first == key; });
}

// The app id goes into the path as it stands, so it is held to a store id's characters.
bool FitForPath(const std::string& appId) {
    // The whole text must match, 1 to 64 characters long: "com.example.app" passes, while an empty
    // id or "a/b" fails.
    static const std::regex pattern("[A-Za-z0-9._-]{1,64}");
    return std::regex_match(appId, pattern);
}

}  // namespace

const std::vector<std::string>& AppsFlyerCustomSender::keys() {
    static const std::vector<std::string> required{
        "appid", "af_siteid", "af_ad", "pid", "af_cost_model", "af_cost_currency", "af_cost_value", "c"};
    return required;
}

void AppsFlyerCustomSender::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::AfterSceneLoad, "AppsFlyerCustomSender",
                                   AfterSceneLoad);
}

// Until this has run both endpoints are empty, so an earlier event is logged but not sent.
void AppsFlyerCustomSender::AfterSceneLoad() {
    const auto settings = engine::Resources::LoadSettings(kSettingsName);
    clickURL = SettingText(settings, "clickURL");
    impressionURL = SettingText(settings, "impressionURL");
    adid = Larkspire::NativeInterface::StaticAdvertiserIdentifier();
}

bool AppsFlyerCustomSender::ValidateParameters(const Parameters& parameters) {
    // Stops at the first key that fails and names it in the log. Apart from appid only presence is
    // checked, so an empty value passes.
    for (const std::string& key : keys()) {
        auto it = std::find_if(parameters.begin(), parameters.end(),
                               [&key](const auto& p) { return p.first == key; });
        if (it == parameters.end() || (key == "appid" && !FitForPath(it->second))) {
            engine::Log::Info("AppsFlyerCustomSender.ValidateParameters::paramters are invalid!!! (" + key +
                              ")");
            return false;
        }
    }
    return true;
}

void AppsFlyerCustomSender::SendCPImpressionEvent(const Parameters& parameters) {
    Send(parameters, true);
}

void AppsFlyerCustomSender::SendCPClickEvent(const Parameters& parameters) {
    Send(parameters, false);
}

void AppsFlyerCustomSender::Send(const Parameters& given, bool impression) {
    // 1. The forced values keep the caller's place when the caller had the key.
    Parameters parameters = given;
    // Values the caller gave for these three keys are overwritten. They are set before validation,
    // so the caller has to supply only the other five required keys: appid, af_siteid, af_ad,
    // af_cost_value and c.
    for (auto [key, value] :
         {std::pair{"pid", pubid}, {"af_cost_model", cost_model}, {"af_cost_currency", cost_currency}}) {
        if (auto it = Find(parameters, key); it != parameters.end())
            it->second = value;
        else
            parameters.emplace_back(key, value);
    }
    // 2.
    if (!ValidateParameters(parameters)) {
        engine::Log::Info(impression ? "AppsFlyerCustomSender.SendCPImpressionEvent::paramters are invalid!!!"
                                     : "AppsFlyerCustomSender.SendCPClickEvent::parameters are invalid!!!");
        return;
    }
    // 3.-5.
    const std::string& appId = Find(parameters, "appid")->second;
    const bool storeNumber =
        std::any_of(appId.begin(), appId.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string query = (storeNumber ? "id" + appId : appId) + "?";
    std::string advertising;
    if (impression)
        advertising = (storeNumber ? "&advertising_id=" : "&idfa=") + engine::UrlEncoding::Escape(adid);
    std::string rest;
    // The appid is skipped because it is already in the path. Values are escaped but keys are not,
    // so keys must be plain query names; the pair c and "x" adds "&c=x".
    for (const auto& [key, value] : parameters)
        if (key != "appid") rest += "&" + key + "=" + engine::UrlEncoding::Escape(value);
    // 6. The log line leaves the advertising id out.
    const std::string& base = impression ? impressionURL : clickURL;
    const char* name = impression ? "SendCPImpressionEvent" : "SendCPClickEvent";
    engine::Log::Info(std::string("AppsFlyerCustomSender.") + name + " : " + query + rest);
    // Checked after the log line, so a build without endpoints still shows the event it would have
    // sent.
    if (base.empty()) {
        engine::Log::Info(std::string("AppsFlyerCustomSender.") + name + " : no endpoint, nothing sent");
        return;
    }
    TaskManager::StartCoroutine(SendEventLog(base, query + advertising + rest));
}

// The strings are taken by value because the coroutine keeps them in its frame, while the caller's
// temporaries are gone once it suspends.
engine::Routine AppsFlyerCustomSender::SendEventLog(std::string URL, std::string param) {
    // 1.
    if (!engine::INetworkStatus::Current().IsReachable()) co_return;
    // 2.
    if (Larkspire::Platform::IsNeedTargetingAdsAgree() && !Larkspire::Platform::IsTOSAgreed()) {
        engine::Log::Info("ZeltLight.SendLog GDPR not agreed");
        co_return;
    }
    // 3.
    auto result = std::make_shared<std::optional<std::string>>();
    OrvModule::Network::WebRequestHelper::Get(
        URL + param, kRequestTimeout,
        [result](const OrvModule::Network::WebRequestError& error, const std::optional<std::string>&) {
            *result = error.text;
        });
    // Named: g++ 12 destroys a temporary awaiter's captures twice.
    auto answered = engine::WaitUntil([result] { return result->has_value(); });
    co_await answered;
    engine::Log::Info("AppsFlyerCustomSender.SendLog result : " + **result);
}

// After this Send stops at the empty endpoint until AfterSceneLoad runs again.
void AppsFlyerCustomSender::Reset() {
    clickURL.clear();
    impressionURL.clear();
    adid.clear();
}
