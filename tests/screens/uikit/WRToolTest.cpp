// The next local time of day, and member access by name through the accessor registry.
#include "screens/uikit/WRTool.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/DateFormat.h"
#include "support/Services.h"

namespace {

using namespace std::chrono;
using WRExtention::WRTool;

class WRToolTest : public support::ServicesTest {
  protected:
    // The device clock at this local time, nine hours east of UTC.
    void LocalNowIs(const char* local) {
        env.clock->SetLocalOffset(hours(9));
        // The text is parsed as if it were UTC and then moved back by the offset, so local
        // 10:30:00 is set as 01:30:00 UTC. The parse result is dereferenced unchecked, so a case's
        // text must match the pattern.
        env.clock->SetUtc(*engine::DateFormat::ParseUtc(local, "yyyy-MM-dd HH:mm:ss") - hours(9));
    }
    // No offset is added here, so the local strings in the table match only if GetNextTime answers
    // a time point whose UTC fields read as local wall-clock time.
    static std::string Text(engine::SystemTime t) {
        return engine::DateFormat::FormatUtc(t, "yyyy-MM-dd HH:mm:ss");
    }
};

TEST_F(WRToolTest, NextTimeIsTodayOnlyWhenStrictlyLater) {
    struct Case {
        const char* now;
        int h, m, s;
        const char* expected;
    };
    // The first three rows step one second at a time across the target. The New Year row asks for
    // midnight at 23:00, so the day, month and year all roll over; the last asks for 23:59:59 at
    // midnight and stays on the same day.
    const Case cases[] = {
        {"2026-03-10 10:29:59", 10, 30, 0, "2026-03-10 10:30:00"},
        {"2026-03-10 10:30:00", 10, 30, 0, "2026-03-11 10:30:00"},  // exactly now: tomorrow
        {"2026-03-10 10:30:01", 10, 30, 0, "2026-03-11 10:30:00"},
        {"2026-12-31 23:00:00", 0, 0, 0, "2027-01-01 00:00:00"},
        {"2026-03-10 00:00:00", 23, 59, 59, "2026-03-10 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        LocalNowIs(c.now);
        EXPECT_EQ(Text(WRTool::GetNextTime(c.h, c.m, c.s)), c.expected);
    }
}

struct Sample {
    int count = 3;
    float speed = 1.5f;
    int level = 7;  // behind the property "Level"
    int both = 1;   // a field and a property share the name "both"
};

// Same member name and type as in Sample, but nothing is registered for it, so a lookup that
// ignored the owning type would wrongly succeed.
struct Other {
    int count = 9;
};

class WRToolMembersTest : public ::testing::Test {
  protected:
    // Runs once for the suite, so the registrations are shared by its tests, while the sample
    // below is new for each test and writes don't carry over.
    static void SetUpTestSuite() {
        WRTool::RegisterField("count", &Sample::count);
        WRTool::RegisterField("speed", &Sample::speed);
        WRTool::RegisterProperty<Sample, int>(
            "Level", [](const Sample& s) { return s.level; }, [](Sample& s, const int& v) { s.level = v; });
        WRTool::RegisterProperty<Sample, int>("Twice", [](const Sample& s) { return s.count * 2; });
        // The property answers -1 and the field holds 1, so the value read tells which was used.
        // The property is registered first, so the field can't win by coming first.
        WRTool::RegisterProperty<Sample, int>("both", [](const Sample&) { return -1; });
        WRTool::RegisterField("both", &Sample::both);
    }
    Sample sample;
};

TEST_F(WRToolMembersTest, ReadsOnlyWithTheExactTypeFieldsBeforeProperties) {
    int i = -5;
    EXPECT_TRUE(WRTool::GetMemberValue(sample, "count", i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(WRTool::GetMemberValue(sample, "Level", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(WRTool::GetMemberValue(sample, "Twice", i));
    EXPECT_EQ(i, 6);
    EXPECT_TRUE(WRTool::GetMemberValue(sample, "both", i));
    EXPECT_EQ(i, 1) << "the field wins over the property";

    // Starts at a value other than zero, so the zero checked afterwards must have been written by
    // the failed read.
    float f = 2;
    EXPECT_FALSE(WRTool::GetMemberValue(sample, "count", f)) << "int is not float";
    EXPECT_EQ(f, 0.f) << "a failed read leaves the empty value";
    long l = 4;
    EXPECT_FALSE(WRTool::GetMemberValue(sample, "count", l));
    EXPECT_EQ(l, 0);
    i = 4;
    EXPECT_FALSE(WRTool::GetMemberValue(sample, "Count", i)) << "names are case-sensitive";
    EXPECT_EQ(i, 0);
    Other other;
    EXPECT_FALSE(WRTool::GetMemberValue(other, "count", i)) << "another type has its own members";
}

TEST_F(WRToolMembersTest, WritesFieldsAndWritablePropertiesOfTheExactType) {
    EXPECT_TRUE(WRTool::SetMemberValue(sample, "count", 11));
    EXPECT_EQ(sample.count, 11);
    EXPECT_TRUE(WRTool::SetMemberValue(sample, "Level", 12));
    EXPECT_EQ(sample.level, 12);
    EXPECT_TRUE(WRTool::SetMemberValue(sample, "speed", 0.25f));
    EXPECT_EQ(sample.speed, 0.25f);
    // The unsuffixed literal is a double, and no narrowing to the registered float is tried.
    EXPECT_FALSE(WRTool::SetMemberValue(sample, "speed", 0.25)) << "a double is not the float field";
    EXPECT_FALSE(WRTool::SetMemberValue(sample, "Twice", 1)) << "read-only";
    EXPECT_FALSE(WRTool::SetMemberValue(sample, "nothing", 1));
    // Twice is computed from count, so this also shows that the refused write didn't reach the
    // field behind it.
    EXPECT_EQ(sample.count, 11);
}

}  // namespace
