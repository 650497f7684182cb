/*
 * Tests the fixed month-first date text that Culture writes and reads. Expected times come from a
 * separate ISO-like parser, and a log capture shows whether a refusal was reported.
 */
#include "engine/core/Culture.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"

namespace {

using engine::Culture;
using engine::LogType;

// The optional is dereferenced unchecked, so the text must match the pattern exactly, milliseconds
// included.
engine::SystemTime Utc(const char* iso) {
    return *engine::DateFormat::ParseUtc(iso, "yyyy-MM-ddTHH:mm:ss.fff");
}

TEST(Culture, WritesTheGeneralFormToTheSecond) {
    // Milliseconds are cut, not rounded: 09.999 stays second 09.
    EXPECT_EQ(Culture::FormatDateTime(Utc("2024-03-01T07:05:09.999")), "03/01/2024 07:05:09");
    EXPECT_EQ(Culture::FormatDateTime(Utc("2036-12-31T23:59:59.000")), "12/31/2036 23:59:59");
}

TEST(Culture, ReadsOnlyTheExactForm) {
    engine::LogCapture log;
    EXPECT_EQ(Culture::ParseDateTime("03/01/2024 07:05:09"), Utc("2024-03-01T07:05:09.000"));
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    const char* bad[] = {"",
                         "3/1/2024 7:05:09",  // the lenient forms of other cultures
                         "01.03.2024 07:05:09",
                         "2024-03-01 07:05:09",
                         "13/01/2024 07:05:09",  // month out of range
                         "02/30/2024 07:05:09",  // no such day
                         "03/01/2024 24:00:00",
                         "03/01/2024 07:05:09 ",  // trailing text
                         "03/01/2024 07:05"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the count below proves that this one refusal logged exactly
        // one warning.
        log.Clear();
        EXPECT_EQ(Culture::ParseDateTime(text), std::nullopt);
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
    }
}

}  // namespace
