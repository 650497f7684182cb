/*
 * Checks which folder DataFolder::Path() settles on, that the folder gets created, and that a
 * failure to create it is only logged. The choice depends on process-wide state, the environment
 * and an override given to SetPath, so the fixture calls Reset around each test while ScopedEnv
 * puts the variables back. Each check sets variables or an override first and then asks for the
 * path.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Sets or clears environment variables for one test and puts the old values back after it.
class ScopedEnv {
  public:
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name records its value, so the table loop can set HOME once per
        // row and the destructor still restores the value from before the test.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { DataFolder::Reset(); }
    void TearDown() override { DataFolder::Reset(); }
    std::string In(const char* name) const { return (dir_ / name).string(); }

    support::TempDir dir_;
    ScopedEnv env_;
};

struct ResolutionCase {
    const char* name;
    // nullopt means no SetPath call or an unset variable, while an empty string sets the variable
    // to nothing.
    std::optional<std::string> override, floeDataDir, xdgDataHome, home;
    std::string expected;  // relative to the test's folder
};

TEST_F(DataFolderTest, ResolvesInOrderAndCreatesTheFolder) {
    using std::nullopt;
    const std::vector<ResolutionCase> cases = {
        {"--data-dir wins", "cli", "env", "/xdg-never", "/home-never", "cli"},
        {"FLOE_DATA_DIR next", nullopt, "env", "/xdg-never", "/home-never", "env"},
        {"then XDG_DATA_HOME", nullopt, nullopt, "xdg", "/home-never", "xdg/floe"},
        {"empty FLOE_DATA_DIR is unset", nullopt, "", "xdg", "/home-never", "xdg/floe"},
        {"then HOME", nullopt, nullopt, nullopt, "home", "home/.local/share/floe"},
        {"relative XDG_DATA_HOME is ignored", nullopt, nullopt, "relative/xdg", "home",
         "home/.local/share/floe"},
    };
    // Relative values in the table name folders inside the test's own folder.
    auto place = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
        // "home" becomes a folder under dir_, while absent, empty, absolute and "relative..."
        // values pass through untouched because the rows test those very forms.
        if (!v || v->empty() || v->front() == '/' || v->starts_with("relative")) return v;
        return In(v->c_str());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first row's "cli" override would win in the second row too.
        DataFolder::Reset();
        env_.Set("FLOE_DATA_DIR", place(c.floeDataDir));
        env_.Set("XDG_DATA_HOME", place(c.xdgDataHome));
        env_.Set("HOME", place(c.home));
        if (c.override) DataFolder::SetPath(*place(c.override));
        const auto expected = dir_ / c.expected;
        EXPECT_EQ(DataFolder::Path(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(DataFolderTest, ResetForgetsTheOverride) {
    env_.Set("FLOE_DATA_DIR", In("env"));
    // Path equality compares element by element, so the check below passes only if the ".." has
    // been resolved away.
    DataFolder::SetPath(dir_ / "cli" / ".." / "cli2");
    EXPECT_EQ(DataFolder::Path(), dir_ / "cli2");
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), dir_ / "env");
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::Path(), dir_ / "env");
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLoggedNotFatal) {
    LogCapture log;
    // A regular file in the parent's place makes creating the folder fail.
    std::ofstream(dir_ / "file") << "x";
    const auto blocked = dir_ / "file" / "data";
    DataFolder::SetPath(blocked);
    EXPECT_EQ(DataFolder::Path(), blocked);
    EXPECT_TRUE(log.ContainsSubstring("DataFolder: cannot create " + blocked.string() + " ("));
}

}  // namespace
}  // namespace engine
