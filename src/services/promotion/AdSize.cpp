/*
 * Maps a banner size to text through one switch over the known enumerators.
 */
#include "services/promotion/AdSize.h"

namespace Larkspire::Promotion {

std::string AdSizeName(AdSize size) {
    switch (size) {
        case AdSize::None:
            return "None";
        case AdSize::Banner:
            return "Banner";
        case AdSize::MediumRectangle:
            return "MediumRectangle";
        case AdSize::IABBanner:
            return "IABBanner";
        case AdSize::Leaderboard:
            return "Leaderboard";
        case AdSize::SmartBanner:
            return "SmartBanner";
        case AdSize::AdaptiveBanner:
            return "AdaptiveBanner";
    }
    // Reached only by a value outside the enumerators: one cast from 7 comes back as "7".
    return std::to_string(static_cast<int>(size));
}

}  // namespace Larkspire::Promotion
