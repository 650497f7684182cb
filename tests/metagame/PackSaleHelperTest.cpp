// The bundle sale timings on the device's local clock (UTC+9 here, so local days differ from UTC
// ones), the "don't give up" show-time texts and the high stage name.
#include "metagame/PackSaleHelper.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/storage/Preferences.h"
#include "screens/popups/PopupsFixture.h"

namespace {

// Puts the test clock at chosen local times and compares the sale helper's answers with local
// times written as text. AtLocal turns such a text into the UTC instant the clock needs, and Text
// prints a local answer back. Both use this one form, so table entries can be compared exactly as
// they are written.
constexpr const char* kForm = "yyyy/MM/dd HH:mm:ss";

class PackSaleHelperTest : public popups_test::PopupsTest {
  protected:
    // AtLocal subtracts the same nine hours, so the two must change together.
    PackSaleHelperTest() { env.clock->SetLocalOffset(std::chrono::hours(9)); }
    // The device clock at a local time.
    void AtLocal(const std::string& local) {
        // The text is parsed as if it were UTC and then moved back: local 2026/12/27 08:30 becomes
        // 2026/12/26 23:30 UTC.
        env.clock->SetUtc(*engine::DateFormat::ParseUtc(local, kForm) - std::chrono::hours(9));
    }
    // No offset is applied, since the value passed in is already local.
    static std::string Text(engine::SystemTime local) { return engine::DateFormat::FormatUtc(local, kForm); }
};

TEST_F(PackSaleHelperTest, WeekendSalesEndOnMondayMidnight) {
    struct Case {
        const char* now;  // local
        bool ruby, diamond;
        const char* end;
        bool warned;
    };
    const Case cases[] = {
        {"2026/12/26 00:00:00", true, false, "2026/12/28 00:00:00", false},  // Saturday: 48 h ahead
        {"2026/12/26 23:59:59", true, false, "2026/12/28 00:00:00", false},
        {"2026/12/27 08:30:00", false, true, "2026/12/28 00:00:00",
         false},  // Sunday: 24 h (UTC is still Saturday)
        {"2026/12/29 15:00:00", false, false, "2026/12/29 00:00:00", true},  // Tuesday: today's midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        AtLocal(c.now);
        // Cleared for each row, so a warning counts only for the time that caused it.
        Log().Clear();
        EXPECT_EQ(PackSaleHelper::IsRubyBundleDay(), c.ruby);
        EXPECT_EQ(PackSaleHelper::IsDiamondBundleDay(), c.diamond);
        EXPECT_EQ(PackSaleHelper::IsWeekendBundleDay(), c.ruby || c.diamond);
        EXPECT_EQ(Text(PackSaleHelper::WeekendBundleSaleEndTime()), c.end);
        // Checked after the end time is asked for, as that call writes the warning.
        EXPECT_EQ(Log().ContainsSubstring("PackSaleHelper.WeekendSaleEndTime : It's not a weekend!"),
                  c.warned);
    }
}

TEST_F(PackSaleHelperTest, TheDailySaleEndsAtTheNextLocalMidnight) {
    AtLocal("2026/12/29 22:30:00");
    EXPECT_EQ(Text(PackSaleHelper::PackSaleEndTime()), "2026/12/30 00:00:00");
    EXPECT_EQ(PackSaleHelper::PackSaleRemianTime(), std::chrono::minutes(90));
}

TEST_F(PackSaleHelperTest, DontGiveUpShowTimesCompareAsLocalTexts) {
    AtLocal("2026/12/29 22:30:00");
    // From 22:30, true adds six hours and lands on 04:30 the next day; false adds fifteen minutes.
    EXPECT_EQ(PackSaleHelper::GetNextDontGiveupPopupShowTime(true), "20261230043000");
    EXPECT_EQ(PackSaleHelper::GetNextDontGiveupPopupShowTime(false), "20261229224500");
    struct Case {
        const char* stored;
        bool show;
    };
    // Fixed-width digits sort in time order. The popup may show only when the stored text is below
    // the current 20261229223000: an equal one still blocks, and an empty one sorts first.
    for (const Case& c : {Case{"", true}, Case{"20261229222959", true}, Case{"20261229223000", false},
                          Case{"20261229224500", false}}) {
        SCOPED_TRACE(c.stored);
        engine::Preferences::SetString(PackSaleHelper::DONT_GIVEUP_SHOW, c.stored);
        EXPECT_EQ(PackSaleHelper::IsDontGiveupPopupShowTime(), c.show);
    }
}

TEST_F(PackSaleHelperTest, HighStageInfoNamesTheLastClearedLevel) {
    EXPECT_EQ(PackSaleHelper::HighStageInfo(), "000_NORMAL/None");
    // Levels 0 to 2 are cleared, so the name must carry the global index of the third.
    for (int i = 0; i < 3; ++i) FirstThemeLevel(i)->record().Cleared = true;
    const Data::Theme* theme = Root::Data()->ThemeAt(0);
    EXPECT_EQ(PackSaleHelper::HighStageInfo(), "000_NORMAL/000_" + theme->id.value_or("") + "/" +
                                                   std::to_string(FirstThemeLevel(2)->GlobalIndex()));
}

}  // namespace
