#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/NativeInterface.h"
#include "platform/PlatformContext.h"
#include "platform/StandIn.h"

namespace Larkspire {
namespace {

constexpr std::array<std::string_view, 29> kConsentCountries = {
    "BE", "FR", "IT", "LU", "NL", "DE", "DK", "IE", "GB", "GR", "PT", "ES", "AT", "FI", "SE",
    "HU", "CY", "CZ", "EE", "LV", "LT", "MT", "PL", "SK", "SI", "BG", "RO", "HR", "BR"};

std::string& StoredRecoverPoint() {
    static std::string name;
    return name;
}

bool& PausedSinceMark() {
    static bool paused = false;
    return paused;
}

}  // namespace

const char* ConsentKey(Platform::CONSENT type) {
    return type == Platform::CONSENT::TOS_Agreed ? "TOS_Agreed" : "Targeting_Ads_Agreed";
}

bool Platform::IsTOSAgreed() {
    return GetConsentAgree(CONSENT::TOS_Agreed);
}

bool Platform::GetConsentAgree(CONSENT type) {
    return engine::Preferences::GetString(ConsentKey(type)) == "yes";
}

void Platform::SetConsentAgree(CONSENT type, bool isAgree) {
    engine::Preferences::SetString(ConsentKey(type), isAgree ? "yes" : "no");
    engine::Preferences::Save();
    engine::Log::Info(std::string("Larkspire.GDPR.Promotion.GDPRAgreeAdvertisement::GDPRAgree : ") +
                      (isAgree ? "True" : "False"));
    OnChangeConsentAgree().Raise(type, isAgree);
}

bool Platform::IsEU(const std::optional<std::string>& cc) {
    std::string code = cc ? *cc : NativeInterface::GetCurrentLocaleID();
    return std::find(kConsentCountries.begin(), kConsentCountries.end(), code) != kConsentCountries.end();
}

void Platform::Init() {
    PlatformContext::Instance().isFirstRun = !engine::Preferences::HasKey(PlatformContext::kLastPlayedKey);
    StandIn::Call("Platform::Init", {}, PlatformContext::Instance().isFirstRun);
}

void Platform::StoreLastPlayed() {
    engine::Preferences::SetString(
        PlatformContext::kLastPlayedKey,
        engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-ddTHH:mm:ssZ"));
    engine::Preferences::Save();
}

void Platform::SetRecoverPoint(const std::string& name) {
    StoredRecoverPoint() = name;
    PausedSinceMark() = false;
}

void Platform::ReleaseRecoverPoint(const std::string& name) {
    if (StoredRecoverPoint().empty() || StoredRecoverPoint() != name || PausedSinceMark()) return;
    StoredRecoverPoint().clear();
}

void Platform::NoteApplicationPaused() {
    if (!StoredRecoverPoint().empty()) PausedSinceMark() = true;
}

const std::string& Platform::RecoverPoint() {
    return StoredRecoverPoint();
}

void Platform::SystemAlert(const std::string& title, const std::string& message,
                           const std::string& positiveButton,
                           const std::optional<std::string>& negativeButton,
                           std::function<void(bool)> callback) {
    NativeInterface::SystemAlert(title, message, positiveButton, negativeButton, std::move(callback));
}

engine::Event<Platform::CONSENT, bool>& Platform::OnChangeConsentAgree() {
    static engine::Event<CONSENT, bool> event;
    return event;
}

}  // namespace Larkspire
