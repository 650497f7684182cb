/*
 * Checks the wording that DateTimeHelper gives to relative times and the day it picks as the start
 * of a week. The two wording tests walk tables of spans and expected texts, where a positive span
 * lies in the past and a negative one in the future. The week test uses fixed dates, so its
 * results don't depend on the current time.
 */
#include "platform/DateTimeHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

using namespace std::chrono;
using Larkspire::DateTimeHelper;
using Larkspire::DayOfWeek;

class DateTimeHelperTest : public ::testing::Test {
  protected:
    floe_test::TestEngine env;
};

TEST_F(DateTimeHelperTest, FriendlyTimesAroundNow) {
    const auto now = engine::Time::UtcNow();
    // The rows sit on both sides of unit changes: 90 seconds still reads as a minute, while 59
    // minutes already reads as an hour.
    const std::vector<std::pair<DateTimeHelper::Span, std::string>> cases = {
        {seconds(0), "Right Now!"},
        {seconds(1), "One Second Ago"},
        {seconds(-1), "in one second"},
        {seconds(42), "42 Seconds Ago"},
        {seconds(-42), "in 42 seconds"},
        {seconds(90), "A Minute Ago"},
        {minutes(-30), "In 30 Minutes"},
        {minutes(59), "An Hour Ago"},
        {hours(5) + minutes(10), "5 Hours Ago"},
        {hours(-26), "Tomorrow"},
        {hours(30), "Yesterday"},
        {days(3), "3 Days Ago"},
        {days(-3), "In 3 Days"},
        {days(45), "One Month Ago"},
        {days(-45), "In One Month"},
        {days(100), "3 Months Ago"},
        {days(-100), "In 3 Months"},
        {days(400), "One Year Ago"},
        {days(800), "2 Years Ago"},
        {days(-800), "In 2 Years"},
    };
    // Subtracting a negative span moves the time forward, so hours(-26) becomes 26 hours from now
    // and must read "Tomorrow".
    for (const auto& [ago, text] : cases)
        EXPECT_EQ(DateTimeHelper::GetFriendlyRelativeTime(now - ago), text) << text;
}

TEST_F(DateTimeHelperTest, ShortSpans) {
    const std::vector<std::pair<DateTimeHelper::Span, std::string>> cases = {
        {seconds(30), "Seconds"},
        {seconds(60), "1 Min"},
        {seconds(150), "2 Min"},  // 2.5 minutes: halves go to the even number
        {seconds(210), "4 Min"},  // 3.5
        {minutes(-30), "30 Min from Now"},
        {minutes(60), "1 Hr"},
        {minutes(150), "2 Hrs"},  // 2.5 hours
        {hours(30), "1 Day"},
        {days(10), "10 Days"},
        {days(45), "a Month"},
        {days(100), "3 Months"},
        {days(400), "a Year"},
        {days(-800), "2 Years from Now"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(DateTimeHelper::ToRelativeDate(span), text) << text;
    // This overload takes a point in local time, whereas GetFriendlyRelativeTime above is given
    // UTC.
    EXPECT_EQ(DateTimeHelper::ToRelativeDate(engine::Time::LocalNow() - minutes(5)), "5 Min");
}

TEST_F(DateTimeHelperTest, StartOfWeekIsMidnightOfTheLatestStartDay) {
    const auto sunday = *engine::DateFormat::ParseUtc("2024-05-12 15:30:00", "yyyy-MM-dd HH:mm:ss");
    const auto monday = *engine::DateFormat::ParseUtc("2024-05-06 00:00:00", "yyyy-MM-dd HH:mm:ss");
    // May 12 is a Sunday, the last day of a week starting on Monday, so the result goes back six
    // days; with Sunday as the start it stays on May 12 and only loses its 15:30.
    EXPECT_EQ(DateTimeHelper::StartOfWeek(sunday, DayOfWeek::Monday), monday);
    EXPECT_EQ(DateTimeHelper::StartOfWeek(sunday, DayOfWeek::Sunday), monday + days(6));
    EXPECT_EQ(DateTimeHelper::StartOfWeek(monday + hours(1), DayOfWeek::Monday), monday);
}

}  // namespace
