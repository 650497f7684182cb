/*
 * Turns the states and payments of an ad into reports for the event log, attribution and game
 * analytics, and adds payments to the player's revenue totals. The methods work on their arguments
 * alone, while the running totals live behind Platform. The event log and attribution have
 * separate methods for each state, so a caller needs both for a complete report. Paid handles a
 * payment in one call: Revenue converts the micros, attribution gets that amount, and the totals
 * grow by the Rounded one.
 */
#include "services/AdMobReport.h"

#include <charconv>
#include <cmath>

#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/ZeltHelper.h"
#include "sdk/attribution/Attribution.h"
#include "services/FirebaseAnalyticsHelper.h"

namespace Larkspire::Promotion {

using Larkspire::Diagnostics::Debugger;

namespace {
// The number indexes the table, so the names must stand in the numeric order of both Status enums.
// 5 gives "Hide"; -1 and 6 fall outside and give "None".
const char* Name(int status) {
    static const char* names[] = {"None", "Init", "Loading", "Loaded", "Show", "Hide"};
    return status >= 0 && status < 6 ? names[status] : "None";
}
}  // namespace

const char* StatusName(Video::Status status) {
    return Name(static_cast<int>(status));
}

const char* StatusName(Interstitial::Status status) {
    return Name(static_cast<int>(status));
}

sdk::AdRequest AdMobReport::Request() {
    // The agreement is asked for only when IsEU is true; elsewhere the extra is "0" whatever the
    // player chose.
    const bool npa = Platform::IsEU() && !Platform::IsTargetingAdsAgreed();
    sdk::AdRequest request;
    request.AddExtra("npa", npa ? "1" : "0");
    return request;
}

std::string AdMobReport::AdapterName(const std::string& networkInConfig, const std::string& sdkAdapter) {
    // The comparison is exact and case-sensitive, so a configured name other than "admob" hides
    // the SDK's adapter name in the reports.
    return networkInConfig != "admob" ? networkInConfig : sdkAdapter;
}

const char* AdMobReport::KindName(AdManager::AdType kind) {
    switch (kind) {
        case AdManager::AdType::NONE: return "NONE";
        case AdManager::AdType::INTERSTITIAL: return "INTERSTITIAL";
        case AdManager::AdType::BANNER: return "BANNER";
        case AdManager::AdType::VIDEO: return "VIDEO";
    }
    // Reached by a number without a case above, so the caller still gets a valid string.
    return "NONE";
}

void AdMobReport::ImpressionLog(const std::string& status, const std::string& zone, const std::string& adapter,
                                AdManager::AdType kind) {
    ZeltHelper::logEvent("impression", {status, zone, adapter, engine::Value::FromEnum(kind)});
}

void AdMobReport::ImpressionAttribution(const std::string& status, const std::string& zone,
                                        const std::string& adapter, const std::string& adType) {
    sdk::Attribution::Current()->TrackRichEvent(
        "impression", {{"ad_status", status}, {"ad_zone", zone}, {"ad_network", adapter}, {"ad_type", adType}});
}

void AdMobReport::DelayLog(const std::string& zone, const std::string& adapter, AdManager::AdType kind,
                           float seconds) {
    // The delay goes out under the same event name as the other states; the first value, "delay",
    // tells it apart, and the seconds follow as a fifth value.
    ZeltHelper::logEvent("impression", {std::string("delay"), zone, adapter, engine::Value::FromEnum(kind), seconds});
}

void AdMobReport::DelayAttribution(const std::string& zone, const std::string& adapter, const std::string& adType,
                                   float seconds) {
    sdk::Attribution::Current()->TrackRichEvent("impression", {{"ad_status", "delay"},
                                                               {"ad_zone", zone},
                                                               {"ad_network", adapter},
                                                               {"ad_type", adType},
                                                               {"ad_delay", Text(seconds)}});
}

void AdMobReport::Clicked(const std::string& adType, const std::string& adapter, const std::string& zone) {
    sdk::Attribution::Current()->TrackRichEvent(
        "af_ad_clicked", {{"ad_type", adType}, {"ad_network", adapter}, {"ad_zone", zone}});
}

void AdMobReport::GameAnalytics(sdk::GAAdAction action, sdk::GAAdType type, const std::string& adapter,
                                const std::string& placement) {
    sdk::GameAnalyticsSdk::Current()->AddAdEvent(action, type, adapter, placement);
}

float AdMobReport::Revenue(int64_t micros) {
    // The micros become a float before scaling, so above 2^24 = 16777216 (about 16.8 currency
    // units) neighbouring amounts can merge. 12345 micros give about 0.012345.
    const float value = static_cast<float>(micros);
    return value * 0.000001f;
}

float AdMobReport::Rounded(float revenue) {
    // Works in whole thousandths: 0.012345 becomes 12.345, rounds to 12 and returns about 0.012,
    // while 0.0004 becomes 0.4 and returns 0.
    const float thousandths = revenue * 1000.0f;
    return std::nearbyint(thousandths) * 0.001f;  // the default rounding mode: halves to even
}

std::string AdMobReport::Text(float value) {
    char buffer[64];
    // Fixed format rules out an exponent: 1.5f gives "1.5" and 2.0f gives "2". The 64 characters
    // hold any finite float, sign included.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(value);
    std::string text(buffer, end);
    // Negative zero prints as "-0", so its sign is dropped here.
    if (text == "-0") text = "0";
    return text;
}

void AdMobReport::Paid(const std::string& className, const std::string& sdkAdapter, const sdk::AdValue& value,
                       AdManager::AdType kind) {
    const char* paidWord = kind == AdManager::AdType::INTERSTITIAL ? "OnAdPaidEvent" : "OnPaidEvent";
    Debugger::Log(className + "] " + paidWord + " received with ad value (in micros): " +
                  std::to_string(value.Value) + ", precision: " + sdk::PrecisionName(value.Precision) +
                  ", currency: " + value.CurrencyCode + " from ad network adapter " + sdkAdapter);
    // Attribution gets this unrounded value while the totals below take the rounded one, so the
    // two sides can differ by about half a thousandth per payment.
    const float revenue = Revenue(value.Value);
    sdk::Attribution::Current()->TrackRichEvent("impression", {{"ad_status", "ilrd"},
                                                               {"ad_unit_network_name", sdkAdapter},
                                                               {"ad_unit_precision", sdk::PrecisionName(value.Precision)},
                                                               {"mediation", "admob"},
                                                               {"ad_unit_format", KindName(kind)},
                                                               {"af_revenue", Text(revenue)},
                                                               {"af_currency", value.CurrencyCode}});
    const float rounded = Rounded(revenue);
    // Each total is read, increased and written back, then read again for the user property, so
    // the property shows what Platform holds. These steps are not atomic, which is why the calls
    // must stay on one thread.
    Platform::IAARevenue(Platform::IAARevenue() + rounded);
    FirebaseAnalyticsHelper::SetUserProperty("iaa_revenue", Text(Platform::IAARevenue()));
    Platform::LTV(Platform::LTV() + rounded);
    FirebaseAnalyticsHelper::SetUserProperty("ltv", Text(Platform::LTV()));
    // A rewarded video counts here on top of the two general totals, so the reward revenue is
    // already part of iaa_revenue and must not be added to it.
    if (kind == AdManager::AdType::VIDEO) {
        Platform::IAARewardImp(Platform::IAARewardImp() + 1);
        FirebaseAnalyticsHelper::SetUserProperty("iaa_reward_imp", std::to_string(Platform::IAARewardImp()));
        Platform::IAARewardRevenue(Platform::IAARewardRevenue() + rounded);
        FirebaseAnalyticsHelper::SetUserProperty("iaa_reward_revenue", Text(Platform::IAARewardRevenue()));
    }
}

}  // namespace Larkspire::Promotion
