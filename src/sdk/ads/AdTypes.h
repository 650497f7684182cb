#pragma once
// The advertising SDK's small value types: ad formats, banner sizes and positions, the request
// with its text extras, the paid report's value and the reward of a rewarded ad.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };
// "banner", "interstitial", "rewarded": the format's word in ads.log.
const char* AdFormatName(AdFormat format);

enum class AdPosition { Top, Bottom };

// A banner size. The standard sizes have fixed density-independent heights; the anchored adaptive
// banner is as wide as asked and as high as the screen allows.
struct AdSize {
    enum class Type { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner, AnchoredAdaptive };
    Type type = Type::Banner;
    int width = 0;  // dp; the adaptive banner's full width, 0 for the standard sizes

    static AdSize Banner() { return {Type::Banner, 0}; }
    static AdSize MediumRectangle() { return {Type::MediumRectangle, 0}; }
    static AdSize IABBanner() { return {Type::IABBanner, 0}; }
    static AdSize Leaderboard() { return {Type::Leaderboard, 0}; }
    static AdSize SmartBanner() { return {Type::SmartBanner, 0}; }
    // The anchored adaptive banner for the current orientation at that width (dp).
    static AdSize CurrentOrientationAnchoredAdaptive(int widthDp) { return {Type::AnchoredAdaptive, widthDp}; }
    // The screen's full width in dp, as the SDK's "full width" constant means.
    static int FullWidth();

    // The height in dp on a screen of that size (dp): Banner 50, MediumRectangle 250, IABBanner 60,
    // Leaderboard 90, SmartBanner 32 up to 400 dp high, 50 up to 720, else 90; the adaptive banner
    // 50 under 600 dp wide, else 90.
    int HeightDp(int screenWidthDp, int screenHeightDp) const;
    // That height in pixels at the density (dots per inch; 160 is one pixel per dp), rounded.
    int HeightInPixels(float dpi, int screenWidthPx, int screenHeightPx) const;

    // "Banner", ..., "AnchoredAdaptive(360)".
    std::string ToString() const;
    // The device side's constant for the size ("BANNER", "MEDIUM_RECTANGLE", "FULL_BANNER",
    // "LEADERBOARD", "SMART_BANNER", "ANCHORED_ADAPTIVE:360").
    std::string AndroidName() const;
    bool operator==(const AdSize&) const = default;
};

// An ad request with its text extras, in the order they were added.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    AdRequest& AddExtra(std::string key, std::string value);
    // The extra's value, or "" when absent.
    std::string Extra(const std::string& key) const;
};

// The revenue of one paid report.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType Precision = PrecisionType::Unknown;
    int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode;
};
// "Unknown", "Estimated", "PublisherProvided", "Precise".
const char* PrecisionName(AdValue::PrecisionType precision);
// The precision by its name; Unknown for any other text.
AdValue::PrecisionType PrecisionFromName(const std::string& name);

struct Reward {
    std::string Type = "coins";
    double Amount = 1;
};

}  // namespace sdk
