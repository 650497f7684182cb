/*
 * Connects player consent and push tokens to the attribution SDK. BeforeSceneLoad subscribes the
 * handlers, Awake decides whether this run may start, and Initialize configures the SDK and
 * creates the object that receives its answers. Those answers come back through
 * AppsFlyerTrackerCallbacks, which stores the campaign name in the state shared here.
 */
#include "services/AppsFlyerManager.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/attribution/Attribution.h"
#include "services/AppsFlyerTrackerCallbacks.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"

namespace {

using Larkspire::Platform;
using Larkspire::Diagnostics::Debugger;

struct State {
    AppsFlyerManager* instance = nullptr;
    std::string campaignName = "none";
    engine::Subscription consent;
    engine::Subscription token;
};

// Built on first use, so a startup hook that runs early still finds it constructed.
State& S() {
    static State state;
    return state;
}

// A missing or non-text setting yields an empty string rather than an exception.
std::string SettingText(const nlohmann::ordered_json& settings, const char* key) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

AppsFlyerManager::AppsFlyerManager() {
    const auto settings = engine::Resources::LoadSettings(kSettingsName);
    AppKey = SettingText(settings, "AppKey");
    AppID = SettingText(settings, "AppID");
}

AppsFlyerManager::AppsFlyerManager(std::string appKey, std::string appId)
    : AppKey(std::move(appKey)), AppID(std::move(appId)) {}

AppsFlyerManager::~AppsFlyerManager() {
    // Only the registered component clears the pointer; destroying another one must not unhook the
    // live one.
    if (S().instance == this) S().instance = nullptr;
}

void AppsFlyerManager::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "AppsFlyerManager",
                                   BeforeSceneLoad);
}

void AppsFlyerManager::BeforeSceneLoad() {
    // Either consent kind switches tracking alike.
    if (!S().consent.Active())
        S().consent = Platform::OnChangeConsentAgree().Subscribe([](Platform::CONSENT, bool agreed) {
            // The pointer is set in Initialize, so a consent change before that does nothing here.
            // The flag is inverted: agreed = true becomes turnOff = false.
            if (AppsFlyerManager* manager = S().instance) manager->TrackingONOFF(!agreed);
        });
    // The token handler is static and needs no instance, hence the separate subscription with its
    // own guard against subscribing twice.
    if (!S().token.Active())
        S().token = FirebaseInitializer::OnTokenReceived().Subscribe(
            [](const std::string&, const std::string& token) { OnTokenReceived(token); });
}

void AppsFlyerManager::OnTokenReceived(const std::string& token) {
    sdk::Attribution::Current()->UpdateUninstallToken(token);
}

void AppsFlyerManager::Awake() {
    // 1. A consent country without the terms agreed is not tracked in this run.
    if (Platform::IsNeedTargetingAdsAgree() && !Platform::IsTOSAgreed()) return;
    // 2.-3.
    if (_isInitialized) return;
    Initialize();
    // 4. The gateway holds the property back until analytics is ready.
    const std::string id = sdk::Attribution::Current()->InstallId();
    FirebaseAnalyticsHelper::SetUserProperty("af_id", id);
    Debugger::Log("AppsFlyerManager af_id : " + id);
}

// Does not test _isInitialized itself, so callers must: a second run would create another callback
// object and start the service again.
void AppsFlyerManager::Initialize() {
    engine::Log::Info("AppsFlyerManager::Initialize");
    S().instance = this;
    const std::string adid = Larkspire::Profile::ADID();
    auto service = sdk::Attribution::Current();
    service->SetCollectDeviceId(true);
    service->SetDeviceId(adid);
    service->SetDeveloperKey(AppKey);
    service->SetAppId(AppID);
    // Created before Start, which is given this object's name as the place to deliver its
    // messages.
    engine::GameObject::Create(kCallbackObject)->AddComponent<AppsFlyerTrackerCallbacks>();
    service->Start(AppKey, kCallbackObject);
    _isInitialized = true;
}

void AppsFlyerManager::TrackingONOFF(bool turnOff) {
    if (turnOff) {
        engine::Log::Info("AppsFlyerManager tracking off");
        sdk::Attribution::Current()->StopTracking(true);
        return;
    }
    // Turning off leaves _isInitialized set, so turning on again normally just lifts the stop
    // without a second start.
    if (!_isInitialized) Initialize();
    engine::Log::Info("AppsFlyerManager tracking on");
    sdk::Attribution::Current()->StopTracking(false);
}

AppsFlyerManager* AppsFlyerManager::Instance() {
    return S().instance;
}

// Refers to the shared string, so a later set changes what the caller sees; copy it to keep a
// value.
const std::string& AppsFlyerManager::CampaignName() {
    return S().campaignName;
}

void AppsFlyerManager::CampaignName(std::string name) {
    S().campaignName = std::move(name);
}

void AppsFlyerManager::Reset() {
    S().instance = nullptr;
    S().campaignName = "none";
    // Dropping the subscriptions lets the next BeforeSceneLoad subscribe afresh, as its Active()
    // checks then fail.
    S().consent.Reset();
    S().token.Reset();
    AppsFlyerTrackerCallbacks::inviteLink.reset();
}
