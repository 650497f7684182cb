/*
 * Tests pattern-driven formatting and parsing of dates against one fixed moment. Parsing must
 * match the pattern to the character and name a real date and time, otherwise it returns an empty
 * optional.
 */
#include "engine/core/DateFormat.h"

#include <gtest/gtest.h>

namespace {

using engine::DateFormat;
using namespace std::chrono;

// 6 May 2024, 10:11:12.345 UTC.
const engine::SystemTime kMay6 = sys_days{2024y / May / 6} + 10h + 11min + 12s + 345ms;

TEST(DateFormat, FormatsTheFixedForms) {
    EXPECT_EQ(DateFormat::FormatUtc(kMay6, "yyyy-MM-dd HH:mm:ss.fff"), "2024-05-06 10:11:12.345");
    EXPECT_EQ(DateFormat::FormatUtc(kMay6, "yyyyMMddHHmmss"), "20240506101112");
    EXPECT_EQ(DateFormat::FormatUtc(kMay6, "yyyy-MM-dd HH:mm:ss GMT"), "2024-05-06 10:11:12 GMT");
    // The offset is added before the fields are split: 10:11 plus 15 hours is 25:11, which is
    // 01:11 on the next day.
    EXPECT_EQ(DateFormat::FormatLocal(kMay6, hours(15), "yyyy-MM-dd HH"), "2024-05-07 01");
    EXPECT_EQ(DateFormat::FormatUtc(sys_days{1999y / December / 31} + 23h + 59min + 59s + 999ms,
                                    "yyyy-MM-dd HH:mm:ss.fff"),
              "1999-12-31 23:59:59.999");
}

TEST(DateFormat, ParsesOnlyTheExactForm) {
    EXPECT_EQ(DateFormat::ParseUtc("2024-05-06 10:11:12.345", "yyyy-MM-dd HH:mm:ss.fff"), kMay6);
    // 2024 is a leap year, so 29 February parses; the same day in 2023 is refused below.
    EXPECT_EQ(DateFormat::ParseUtc("2024-02-29 00:00:00 GMT", "yyyy-MM-dd HH:mm:ss GMT"),
              engine::SystemTime(sys_days{2024y / February / 29}));
    // Covers trailing text, missing zero padding, fields out of range and a wrong literal, since
    // "GMT" in the pattern must match as it stands.
    for (const char* bad : {"2024-05-06 10:11:12 GMT\n", "2024-5-06 10:11:12 GMT", "2023-02-29 00:00:00 GMT",
                            "2024-13-01 00:00:00 GMT", "2024-05-06 24:00:00 GMT", "2024-05-06 10:60:00 GMT",
                            "2024-05-06 10:11:12 UTC", "", "2024-05-06"})
        EXPECT_FALSE(DateFormat::ParseUtc(bad, "yyyy-MM-dd HH:mm:ss GMT")) << bad;
}

}  // namespace
