/*
 * Turns the ad value types into the numbers and words the rest of the SDK uses: banner heights in
 * dp and pixels, names for formats, sizes and precisions, and lookups in a request's extras. A
 * pixel height is found by converting the screen to dp, asking HeightDp, and scaling the answer
 * back. The functions keep no state of their own; FullWidth alone reads the live screen.
 */
#include "sdk/ads/AdTypes.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

int AdSize::FullWidth() {
    // A density of zero or less counts as 160, which also keeps the division below valid. 1080 px
    // at 480 dpi gives 360 dp.
    const float dpi = engine::Screen::dpi() > 0 ? engine::Screen::dpi() : 160.f;
    return static_cast<int>(std::lround(engine::Screen::width() * 160.f / dpi));
}

int AdSize::HeightDp(int /*screenWidthDp*/, int screenHeightDp) const {
    switch (type) {
        case Type::Banner: return 50;
        case Type::MediumRectangle: return 250;
        case Type::IABBanner: return 60;
        case Type::Leaderboard: return 90;
        // Both limits are inclusive: 400 dp gives 32, 401 gives 50, 720 gives 50 and 721 gives 90.
        case Type::SmartBanner: return screenHeightDp <= 400 ? 32 : screenHeightDp <= 720 ? 50 : 90;
        // Decided by the banner's own requested width, not the screen's.
        case Type::AnchoredAdaptive: return width < 600 ? 50 : 90;
    }
    return 50;
}

int AdSize::HeightInPixels(float dpi, int screenWidthPx, int screenHeightPx) const {
    // Written as a negation so that NaN falls back to 160 too.
    if (!(dpi > 0)) dpi = 160;
    const float scale = dpi / 160.f;
    const int widthDp = static_cast<int>(std::lround(screenWidthPx / scale));
    const int heightDp = static_cast<int>(std::lround(screenHeightPx / scale));
    // SmartBanner on 1080 x 1920 px at 480 dpi: scale 3, screen 360 x 640 dp, height 50 dp, so 150
    // px.
    return static_cast<int>(std::lround(HeightDp(widthDp, heightDp) * scale));
}

std::string AdSize::ToString() const {
    switch (type) {
        case Type::Banner: return "Banner";
        case Type::MediumRectangle: return "MediumRectangle";
        case Type::IABBanner: return "IABBanner";
        case Type::Leaderboard: return "Leaderboard";
        case Type::SmartBanner: return "SmartBanner";
        case Type::AnchoredAdaptive: return "AnchoredAdaptive(" + std::to_string(width) + ")";
    }
    return "Banner";
}

std::string AdSize::AndroidName() const {
    switch (type) {
        case Type::Banner: return "BANNER";
        case Type::MediumRectangle: return "MEDIUM_RECTANGLE";
        case Type::IABBanner: return "FULL_BANNER";
        case Type::Leaderboard: return "LEADERBOARD";
        case Type::SmartBanner: return "SMART_BANNER";
        case Type::AnchoredAdaptive: return "ANCHORED_ADAPTIVE:" + std::to_string(width);
    }
    return "BANNER";
}

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
    for (auto& [k, v] : extras)
        if (k == key) {
            // A repeated key replaces the value in place, so AddExtra keeps keys unique and the
            // first position stands.
            v = std::move(value);
            return *this;
        }
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string AdRequest::Extra(const std::string& key) const {
    for (auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

const char* PrecisionName(AdValue::PrecisionType precision) {
    switch (precision) {
        case AdValue::PrecisionType::Unknown: return "Unknown";
        case AdValue::PrecisionType::Estimated: return "Estimated";
        case AdValue::PrecisionType::PublisherProvided: return "PublisherProvided";
        case AdValue::PrecisionType::Precise: return "Precise";
    }
    return "Unknown";
}

AdValue::PrecisionType PrecisionFromName(const std::string& name) {
    // Unknown is left out of the list because it is the fallback; the match is exact, including
    // case.
    for (auto p : {AdValue::PrecisionType::Estimated, AdValue::PrecisionType::PublisherProvided,
                   AdValue::PrecisionType::Precise})
        if (name == PrecisionName(p)) return p;
    return AdValue::PrecisionType::Unknown;
}

}  // namespace sdk
