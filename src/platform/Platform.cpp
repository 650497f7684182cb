/*
 * Runs the platform's start-up and keeps its lasting state: consent answers, purchase and revenue
 * totals, and the recover point. Init announces consent, makes the holder object and the profile,
 * starts the device plug-in and raises the completion event. Consent and totals are written
 * through to the preferences, while the recover point lives in memory. Other code follows along
 * through events held in function-local statics, and has to subscribe before Init to hear the
 * start-up ones.
 */
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/core/Culture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/Module.h"
#include "platform/NativeInterface.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "platform/ZeltLight.h"

namespace Larkspire {
namespace {

// Compared exactly, in upper case. GB and BR are in it too, so the list is wider than the EU. The
// size must match the entries: a larger number would leave empty ones at the end, and those would
// match an empty country code.
constexpr std::array<std::string_view, 29> kConsentCountries = {
    "BE", "FR", "IT", "LU", "NL", "DE", "DK", "IE", "GB", "GR", "PT", "ES", "AT", "FI", "SE",
    "HU", "CY", "CZ", "EE", "LV", "LT", "MT", "PL", "SK", "SI", "BG", "RO", "HR", "BR"};

constexpr const char* kGdprLogLine = "Larkspire.GDPR.Promotion.GDPRAgreeAdvertisement::GDPRAgree : ";

// An empty name means that no mark is set. The flag records that the app was paused while the mark
// stood.
struct RecoverMark {
    std::string name;
    bool pausedSinceSet = false;
};

RecoverMark& Mark() {
    static RecoverMark mark;
    return mark;
}

// While empty, the plug-in is started through NativeInterface::Init.
std::function<bool()>& PluginInitOverride() {
    static std::function<bool()> init;
    return init;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Tells listeners the stored answers at start-up, without changing a choice. The targeting answer
// is announced just for the listed countries.
void InitConsent() {
    const bool tos = Platform::IsTOSAgreed();
    engine::Log::Info(std::string(kGdprLogLine) + TrueFalse(tos));
    Platform::OnChangeConsentAgree().Raise(Platform::CONSENT::TOS_Agreed, tos);
    if (!Platform::IsEU()) return;
    const bool targeting = Platform::GetConsentAgree(Platform::CONSENT::Targeting_Ads_Agreed);
    engine::Log::Info(std::string(kGdprLogLine) + TrueFalse(targeting));
    Platform::OnChangeConsentAgree().Raise(Platform::CONSENT::Targeting_Ads_Agreed, targeting);
}

// The plug-in answers whether it is ready; an error out of it counts as a refusal so that the
// completion event, which the control center waits for, is still raised.
bool CallPluginInit() {
    // The override runs inside the try as well, so its exceptions also end up as a refusal.
    try {
        if (auto& init = PluginInitOverride()) return init();
        return NativeInterface::Init();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Platform.Init : the device plug-in's init failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Platform.Init : the device plug-in's init failed");
    }
    return false;
}

void SetInt(const char* key, int value) {
    engine::Preferences::SetInt(key, value);
    engine::Preferences::Save();
}

void SetFloat(const char* key, float value) {
    engine::Preferences::SetFloat(key, value);
    engine::Preferences::Save();
}

}  // namespace

// The text serves both as preference key and as event name. Whatever is not TOS_Agreed gets the
// targeting key, so a third consent kind would need its own case.
const char* ConsentKey(Platform::CONSENT type) {
    return type == Platform::CONSENT::TOS_Agreed ? "TOS_Agreed" : "Targeting_Ads_Agreed";
}

void Platform::Init() {
    InitConsent();
    InitBAAS().Raise();
    Module::Init();
    Profile::Init();
    // A refusal is logged as an event and start-up goes on to the completion event.
    if (!CallPluginInit()) ZeltHelper::logEvent("TS_AsycTaskNotExist", {std::string(), std::string()});
    OnCompleteInitialize().Raise();
}

// A getter that may write: if either integer flag is 1, the text answer and both flags are brought
// into line and saved. Otherwise the text answer alone decides.
bool Platform::IsTOSAgreed() {
    if (engine::Preferences::GetInt("GDPR_Agreed", 0) == 1 ||
        engine::Preferences::GetInt("LS_TermsAgree", 0) == 1) {
        engine::Preferences::SetString(ConsentKey(CONSENT::TOS_Agreed), "yes");
        engine::Preferences::SetInt("GDPR_Agreed", 1);
        engine::Preferences::SetInt("LS_TermsAgree", 1);
        engine::Preferences::Save();
        return true;
    }
    return GetConsentAgree(CONSENT::TOS_Agreed);
}

bool Platform::IsShownTargetingAdsAgreed() {
    // Asks whether an answer exists, not which one, so a stored "no" counts as shown.
    return engine::Preferences::HasKey(ConsentKey(CONSENT::Targeting_Ads_Agreed));
}

bool Platform::GetConsentAgree(CONSENT type) {
    // Anything but exactly "yes" counts as not agreed.
    return engine::Preferences::GetString(ConsentKey(type)) == "yes";
}

void Platform::SetConsentAgree(CONSENT type, bool isAgree) {
    engine::Preferences::SetString(ConsentKey(type), isAgree ? "yes" : "no");
    engine::Preferences::Save();
    ZeltLight::logEvent(ConsentKey(type), {isAgree ? 1 : 0});
    // The time is written on agreement alone; a later refusal leaves the last agreed time in
    // place.
    if (type == CONSENT::Targeting_Ads_Agreed && isAgree) {
        engine::Preferences::SetString(TARGETING_ADS_AGREED_TIME_KEY,
                                       engine::Culture::FormatDateTime(engine::Time::LocalNow()));
        engine::Preferences::Save();
    }
    engine::Log::Info(std::string(kGdprLogLine) + TrueFalse(isAgree));
    // Raised last, so a listener that reads the preferences finds the new answer and time already
    // stored.
    OnChangeConsentAgree().Raise(type, isAgree);
}

std::string Platform::GetTargetingAdsAgreedTime() {
    return engine::Preferences::GetString(TARGETING_ADS_AGREED_TIME_KEY, "");
}

bool Platform::IsEU(const std::optional<std::string>& cc) {
    // A given code is used as it is, even an empty one; the device is asked when none was given.
    std::string code = cc ? *cc : NativeInterface::GetCurrentLocaleID();
    return std::find(kConsentCountries.begin(), kConsentCountries.end(), code) != kConsentCountries.end();
}

int Platform::TotalPurchaseCount() {
    return engine::Preferences::GetInt(TOTAL_PURCHASE_COUNT_KEY, 0);
}
void Platform::TotalPurchaseCount(int value) {
    // Stores the new total, not an increment: to count 2 more on top of 5, the caller passes 7.
    // The other total setters work the same way.
    SetInt(TOTAL_PURCHASE_COUNT_KEY, value);
}
int Platform::TotalPurchaseAmount() {
    return engine::Preferences::GetInt(TOTAL_PURCHASE_AMOUNT_KEY, 0);
}
void Platform::TotalPurchaseAmount(int value) {
    SetInt(TOTAL_PURCHASE_AMOUNT_KEY, value);
}
float Platform::LTV() {
    return engine::Preferences::GetFloat(LTV_KEY, 0.f);
}
void Platform::LTV(float value) {
    SetFloat(LTV_KEY, value);
}
int Platform::IAARewardImp() {
    return engine::Preferences::GetInt(IAA_REWARD_IMP_KEY, 0);
}
void Platform::IAARewardImp(int value) {
    SetInt(IAA_REWARD_IMP_KEY, value);
}
float Platform::IAARevenue() {
    return engine::Preferences::GetFloat(IAA_REVENUE_KEY, 0.f);
}
void Platform::IAARevenue(float value) {
    SetFloat(IAA_REVENUE_KEY, value);
}
float Platform::IAARewardRevenue() {
    return engine::Preferences::GetFloat(IAA_REWARD_REVENUE_KEY, 0.f);
}
void Platform::IAARewardRevenue(float value) {
    SetFloat(IAA_REWARD_REVENUE_KEY, value);
}

void Platform::SystemAlert(const std::string& title, const std::string& message,
                           const std::string& positiveButton,
                           const std::optional<std::string>& negativeButton,
                           std::function<void(bool)> callback) {
    NativeInterface::SystemAlert(title, message, positiveButton, negativeButton, std::move(callback));
}

void Platform::SetRecoverPoint(const std::string& name) {
    // There is one mark: a new one replaces the old and starts with no pause recorded.
    Mark() = RecoverMark{name, false};
}

const std::string& Platform::RecoverPoint() {
    return Mark().name;
}

void Platform::ReleaseRecoverPoint(const std::string& name) {
    RecoverMark& mark = Mark();
    // A late answer to "alert" must not clear a "webpage" mark set since, hence the name check.
    // Once the app was paused, the mark stays until it is cleared or replaced.
    if (mark.name.empty() || mark.name != name || mark.pausedSinceSet) return;
    mark = RecoverMark{};
}

void Platform::NoteApplicationPaused() {
    // Without a mark there is nothing to record, and a later SetRecoverPoint starts unpaused.
    if (!Mark().name.empty()) Mark().pausedSinceSet = true;
}

void Platform::ClearRecoverPoint() {
    Mark() = RecoverMark{};
}

void Platform::InvokeOnEnterFromApplicationPause() {
    OnEnterFromApplicationPause().Raise();
}

void Platform::BroadcastMessage(std::string_view msg, const engine::Value& param) {
    if (!engine::Engine::Exists()) return;
    // Collected first: a receiver may load or destroy objects.
    std::vector<engine::Ref<engine::GameObject>> roots;
    // Inactive roots and those waiting for destruction are left out.
    for (const auto& scene : engine::Engine::Get().Scenes())
        for (const auto& root : scene->roots())
            if (root->activeInHierarchy() && !root->pendingDestroy()) roots.push_back(root->ref());
    // Each reference is resolved again just before its call, so a root destroyed by an earlier
    // receiver is skipped. Roots created during the broadcast do not get the message.
    for (auto& root : roots)
        if (engine::GameObject* object = root.get_if()) object->BroadcastMessage(msg, param);
}

engine::Ref<engine::GameObject> Platform::Holder() {
    return Module::Holder();
}

// The event is created on first use, so code can subscribe before Init, whatever the order of
// static initialisation.
engine::Event<Platform::CONSENT, bool>& Platform::OnChangeConsentAgree() {
    static engine::Event<CONSENT, bool> event;
    return event;
}

engine::Event<>& Platform::InitBAAS() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& Platform::OnCompleteInitialize() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& Platform::OnEnterFromApplicationPause() {
    static engine::Event<> event;
    return event;
}

void Platform::SetPluginInit(std::function<bool()> init) {
    PluginInitOverride() = std::move(init);
}

// Clears the mark and the override; event subscribers and stored preferences stay.
void Platform::Reset() {
    Mark() = RecoverMark{};
    PluginInitOverride() = nullptr;
}

}  // namespace Larkspire
