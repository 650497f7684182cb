/*
 * Works out when bundle sales end, when the "don't give up" offer may show again, and a label for
 * the player's progress. Day limits come from cutting the local time to whole days, so they follow
 * the device's clock and change when it does. The offer's next show time is produced and compared
 * as text in one shared pattern; storing it under DONT_GIVEUP_SHOW is left to the caller.
 */
#include "metagame/PackSaleHelper.h"

#include <cstdio>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "platform/Debugger.h"

namespace PackSaleHelper {
namespace {

using Days = std::chrono::days;

engine::SystemTime Today() {
    return std::chrono::floor<Days>(engine::Time::LocalNow());
}

unsigned Weekday() {
    return std::chrono::weekday(std::chrono::floor<Days>(engine::Time::LocalNow())).c_encoding();  // Sunday 0
}

std::string LocalText(engine::SystemTime local) {
    // The local time is already shifted: written as it stands.
    return engine::DateFormat::FormatUtc(local, kShowTimePattern);
}

}  // namespace

engine::SystemTime PackSaleEndTime() {
    return Today() + Days(1);
}

std::chrono::seconds PackSaleRemianTime() {
    // Part seconds are cut off: at 23:59:30 this gives 30, and exactly at midnight a full day of
    // 86400.
    return std::chrono::duration_cast<std::chrono::seconds>(PackSaleEndTime() - engine::Time::LocalNow());
}

bool IsRubyBundleDay() {
    return Weekday() == 6;
}

bool IsDiamondBundleDay() {
    return Weekday() == 0;
}

bool IsWeekendBundleDay() {
    return IsRubyBundleDay() || IsDiamondBundleDay();
}

engine::SystemTime WeekendBundleSaleEndTime() {
    // Both days lead to the same moment: Saturday plus 2 days and Sunday plus 1 day are Monday
    // 00:00.
    if (IsRubyBundleDay()) return Today() + Days(2);
    if (IsDiamondBundleDay()) return Today() + Days(1);
    Larkspire::Diagnostics::Debugger::LogWarning("PackSaleHelper.WeekendSaleEndTime : It's not a weekend!");
    return Today();
}

bool IsDontGiveupPopupShowTime() {
    const std::string stored = engine::Preferences::GetString(DONT_GIVEUP_SHOW, "");
    // Comparing text works because the pattern has a fixed width and runs from year down to
    // second. The test is strict: a stored time ending in 091500 first passes at 09:15:01.
    return stored.empty() || LocalText(engine::Time::LocalNow()) > stored;
}

std::string GetNextDontGiveupPopupShowTime(bool isPurchased) {
    const auto ahead = isPurchased ? std::chrono::minutes(6 * 60) : std::chrono::minutes(15);
    return LocalText(engine::Time::LocalNow() + ahead);
}

std::string HighStageInfo() {
    auto root = Root::Data();
    Data::Theme* lastTheme = nullptr;
    Data::Level* lastLevel = nullptr;
    int lastThemeIndex = 0;
    // A theme without clears is skipped rather than ending the search, so the last theme with any
    // clear wins. Without root the loop never runs and the "None" text results.
    for (int t = 0; root && t < root->ThemeCount(); ++t) {
        Data::Theme* theme = root->ThemeAt(t);
        const int cleared = theme ? theme->ClearedLevelCount() : 0;
        if (cleared <= 0) continue;
        lastTheme = theme;
        lastThemeIndex = t;
        // Takes the cleared levels as counted from the theme's start: with 12 cleared, the last
        // one has index 11.
        lastLevel = theme->LevelAt(cleared - 1);
    }
    if (!lastTheme || !lastLevel) return "000_NORMAL/None";
    char index[16];
    // Pads to at least three digits: 4 gives "004", while 1000 keeps its four.
    std::snprintf(index, sizeof index, "%03d", lastThemeIndex);
    return "000_NORMAL/" + std::string(index) + "_" + (lastTheme->id ? *lastTheme->id : "") + "/" +
           std::to_string(lastLevel->GlobalIndex());
}

}  // namespace PackSaleHelper
