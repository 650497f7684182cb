#pragma once
// Banner sizes of the height query.
#include <string>

namespace Larkspire::Promotion {

enum class AdSize {
    None = 0,
    Banner = 1,
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    SmartBanner = 5,
    AdaptiveBanner = 6
};

// The value's name ("SmartBanner"); a value outside the list as its number.
std::string AdSizeName(AdSize size);

}  // namespace Larkspire::Promotion
