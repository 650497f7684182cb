/*
 * Exercises the crash reporter that appends JSON lines to a file, and the global slot that holds
 * the reporter in use. The fixture points the data folder at a temporary directory, where the
 * default reporter writes crash.log. Entries go in through the reporter and are then read back
 * from disk and parsed.
 */
#include "sdk/crash/CrashReports.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

// Each line is parsed on its own and parse throws on malformed text, so a record spread over two
// lines would fail the calling test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class FileCrashReporterTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so dir already has a path. The destructor body
    // resets the folder before dir is destroyed.
    FileCrashReporterTest() { engine::DataFolder::SetPath(dir.Path()); }
    ~FileCrashReporterTest() override { engine::DataFolder::Reset(); }
    support::TempDir dir{"floe-crash"};
    floe_test::TestEngine env;
};

TEST_F(FileCrashReporterTest, AppendsOneJsonObjectPerLineInTheDataFolder) {
    sdk::FileCrashReporter reporter;
    reporter.Log("line with \"quotes\"\nand a break");
    reporter.SetUserId("ad-1");
    reporter.SetCustomKey("iv", "1.0");
    reporter.RecordNonFatal("boom", "at A\nat B\n");
    sdk::FileCrashReporter again;  // a later run appends
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump throws on it by default, so the
    // reporter has to handle it to get this fifth line written.
    again.Log("\xff broken utf-8");

    auto lines = ReadLines(dir.Path() / "crash.log");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["message"], "line with \"quotes\"\nand a break");
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 23u);
    EXPECT_EQ(lines[1]["kind"], "user_id");
    EXPECT_EQ(lines[1]["id"], "ad-1");
    EXPECT_EQ(lines[2]["key"], "iv");
    EXPECT_EQ(lines[2]["value"], "1.0");
    EXPECT_EQ(lines[3]["kind"], "non_fatal");
    EXPECT_EQ(lines[3]["stack"], "at A\nat B\n");
    EXPECT_EQ(lines[4]["kind"], "log");
}

TEST_F(FileCrashReporterTest, AnUnwritableFileIsReportedOnceAndLosesNothingElse) {
    // The parent folders do not exist, so the file cannot be opened. Both calls still return
    // normally, and only the first adds a warning.
    sdk::FileCrashReporter reporter(dir.Path() / "missing" / "folder" / "crash.log");
    reporter.Log("a");
    reporter.Log("b");
    EXPECT_EQ(env.log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(env.log.ContainsSubstring("CrashReports : cannot write"));
}

TEST(CrashReports, RecordingFakeReplacesTheFileReporter) {
    auto fake = std::make_shared<sdk::RecordingCrashReporter>();
    sdk::CrashReports::Install(fake);
    sdk::CrashReports::Current()->Log("x");
    // Installing null brings the file reporter back, which the cast below confirms.
    sdk::CrashReports::Install(nullptr);
    EXPECT_EQ(fake->Logs(), std::vector<std::string>{"x"});
    EXPECT_NE(dynamic_cast<sdk::FileCrashReporter*>(sdk::CrashReports::Current().get()), nullptr);
}

}  // namespace
