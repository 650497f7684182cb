#pragma once
// The bundle offers' preference keys and sale-timing helpers. Times are the device's local time
// (engine::Time::LocalNow's representation); midnight is the start of a local day. Only the two
// beginner-bundle keys have callers in the game; the helpers stand ready for timed sales.
#include <chrono>
#include <string>

#include "engine/core/Clock.h"

namespace PackSaleHelper {

inline constexpr const char* BEGINNER_BUNDLE_BUY = "BEGINNER_BUNDLE_BUY";
inline constexpr const char* BEGINNER_BUNDLE_SHOW = "BEGINNER_BUNDLE_SHOW";
inline constexpr const char* ANNIVERSARY_BUNDLE_BUY = "ANNIVERSARY_BUNDLE_BUY";
inline constexpr const char* ANNIVERSARY_BUNDLE_SHOW = "ANNIVERSARY_BUNDLE_SHOW";
inline constexpr const char* DONT_GIVEUP_SHOW = "DGU_BUNDLE_SHOW";
inline constexpr int BEGINNER_BUNDLE_SHOW_LEV = 8;
// The form of the "don't give up" show time.
inline constexpr const char* kShowTimePattern = "yyyyMMddHHmmss";

// The next local midnight, and the time until it.
engine::SystemTime PackSaleEndTime();
std::chrono::seconds PackSaleRemianTime();
bool IsRubyBundleDay();     // Saturday
bool IsDiamondBundleDay();  // Sunday
bool IsWeekendBundleDay();
// The Monday midnight that ends a weekend sale; on a weekday a warning and today's midnight.
engine::SystemTime WeekendBundleSaleEndTime();
// True when "DGU_BUNDLE_SHOW" is empty or the local time's text sorts after it.
bool IsDontGiveupPopupShowTime();
// The local time 6 hours ahead after a purchase, else 15 minutes ahead, as "yyyyMMddHHmmss".
std::string GetNextDontGiveupPopupShowTime(bool isPurchased);
// "000_NORMAL/None" before any clear, else "000_NORMAL/<theme index, 3 digits>_<theme id>/<global
// index>" of the last cleared level.
std::string HighStageInfo();

}  // namespace PackSaleHelper
