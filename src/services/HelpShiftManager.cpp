/*
 * Connects the game to the support desk service through one component, which a static slot points
 * to once Initialize has run. Push tokens arrive through a static subscription made before the
 * first scene and are forwarded to whichever component the slot names. Opening a support screen
 * sets a recover point, and the screen's callback releases it.
 */
#include "services/HelpShiftManager.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/support/SupportDesk.h"
#include "services/FirebaseInitializer.h"

namespace {

// Returns a reference to the pointer so that callers can assign through it; the slot does not own
// the component.
HelpShiftManager*& InstanceSlot() {
    static HelpShiftManager* instance = nullptr;
    return instance;
}

engine::Subscription& TokenSubscription() {
    static engine::Subscription subscription;
    return subscription;
}

// An absent key or a value that is not a string gives empty text instead of an exception.
std::string SettingText(const nlohmann::ordered_json& settings, const char* key) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The return from a support screen is not a new session; the mark goes once the game is back.
void Returned() {
    Larkspire::Platform::ReleaseRecoverPoint(HelpShiftManager::kRecoverPoint);
}

}  // namespace

HelpShiftManager::HelpShiftManager() {
    const auto settings = engine::Resources::LoadSettings(kSettingsName);
    apiKey = SettingText(settings, "apiKey");
    domainName = SettingText(settings, "domainName");
    appID = SettingText(settings, "appID");
}

HelpShiftManager::HelpShiftManager(std::string apiKey, std::string domainName, std::string appID)
    : apiKey(std::move(apiKey)), domainName(std::move(domainName)), appID(std::move(appID)) {}

HelpShiftManager::~HelpShiftManager() {
    // Clears the slot only if it still names this object, so destroying an older component leaves
    // a newer one registered.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void HelpShiftManager::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "HelpShiftManager",
                                   BeforeSceneLoad);
}

void HelpShiftManager::BeforeSceneLoad() {
    // The handler looks the component up when a token arrives, so subscribing before one exists is
    // fine, and the guard prevents a second subscription.
    if (!TokenSubscription().Active())
        TokenSubscription() = FirebaseInitializer::OnTokenReceived().Subscribe(
            [](const std::string&, const std::string& token) { OnTokenReceived(token); });
}

void HelpShiftManager::OnTokenReceived(const std::string& token) {
    if (HelpShiftManager* manager = InstanceSlot()) manager->RegisterToken(token);
}

void HelpShiftManager::Awake() {
    Initialize();
}

void HelpShiftManager::Initialize() {
    engine::Log::Info("HelpShiftManager::Initialize");
    // The latest component to initialize takes the slot and receives later tokens.
    InstanceSlot() = this;
    auto help = sdk::SupportDesk::Current();
    help->Install(apiKey, domainName, appID, {{"enableLogging", "YES"}});
    // These values are read once here; a consent time that changes later is not sent again unless
    // Initialize runs again.
    help->UpdateMetadata({{"adid", Larkspire::Profile::ADID()},
                          {"vid", Larkspire::Profile::VID()},
                          {"agreed_ad_targeting_time", Larkspire::Platform::GetTargetingAdsAgreedTime()}});
}

void HelpShiftManager::ShowHelp() {
    // Set before the screen opens, so the mark is already in place when the game loses the
    // foreground; Returned releases the same label.
    Larkspire::Platform::SetRecoverPoint(kRecoverPoint);
    sdk::SupportDesk::Current()->ShowFAQs(Returned);
}

void HelpShiftManager::ShowContact() {
    Larkspire::Platform::SetRecoverPoint(kRecoverPoint);
    sdk::SupportDesk::Current()->ShowConversation(Returned);
}

void HelpShiftManager::RegisterToken(const std::string& token) {
    sdk::SupportDesk::Current()->RegisterDeviceToken(token);
}

HelpShiftManager* HelpShiftManager::Instance() {
    return InstanceSlot();
}

// Forgets the component without destroying it.
void HelpShiftManager::Reset() {
    InstanceSlot() = nullptr;
    TokenSubscription().Reset();
}
