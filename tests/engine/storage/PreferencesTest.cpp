/*
 * Checks the static Preferences front: which store answers, that calls pass through to it, and
 * when writes reach the disk. Install hands over ownership of a store, and Install(nullptr) puts
 * an empty memory store in its place. Since the installed store and the data folder are
 * process-wide, the fixture sets both before each test and resets them after it.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferences.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::Install(nullptr);
        DataFolder::SetPath(dir_.Path());
    }
    void TearDown() override {
        Preferences::Install(nullptr);
        DataFolder::Reset();
    }
    support::TempDir dir_;
};

TEST_F(PreferencesTest, AnEmptyMemoryStoreAnswersUntilOneIsInstalled) {
    EXPECT_NE(dynamic_cast<MemoryPreferences*>(&Preferences::Store()), nullptr);
    EXPECT_EQ(Preferences::GetInt("coins", 3), 3);
    Preferences::SetInt("coins", 4);
    EXPECT_EQ(Preferences::GetInt("coins"), 4);
    Preferences::Install(nullptr);
    EXPECT_FALSE(Preferences::HasKey("coins"));
}

TEST_F(PreferencesTest, EveryCallReachesTheInstalledStore) {
    auto owned = std::make_unique<MemoryPreferences>();
    // The reference outlives the move below, because moving a unique_ptr hands on the same object;
    // Preferences then owns it, so it may be used only while installed.
    MemoryPreferences& store = *owned;
    store.SetInt("old", 1);
    Preferences::Install(std::move(owned));
    EXPECT_EQ(&Preferences::Store(), &store);

    Preferences::SetInt("i", 5);
    Preferences::SetFloat("f", 0.5f);
    Preferences::SetString("s", "text");
    Preferences::DeleteKey("old");
    EXPECT_EQ(store.GetInt("i"), 5);
    EXPECT_EQ(store.GetFloat("f"), 0.5f);
    EXPECT_EQ(store.GetString("s"), "text");
    EXPECT_FALSE(store.HasKey("old"));

    // The other direction: a value put straight into the store must be visible through
    // Preferences.
    store.SetInt("j", 6);
    EXPECT_TRUE(Preferences::HasKey("j"));
    EXPECT_EQ(Preferences::GetInt("j"), 6);
    EXPECT_EQ(Preferences::GetFloat("f"), 0.5f);
    EXPECT_EQ(Preferences::GetString("s"), "text");
    EXPECT_EQ(Preferences::GetString("i", "def"), "def");
}

// A paused app may be killed without ever quitting, so pause flushes like quit; plain writes do not.
TEST_F(PreferencesTest, PauseAndQuitMakeWritesDurable) {
    LogCapture log;
    Preferences::Install(SqlitePreferences::OpenInDataFolder());
    const auto file = dir_ / SqlitePreferences::kFileName;

    Preferences::SetInt("LAST_VISIT_DATE", 20240101);
    Preferences::OnApplicationPause();
    Preferences::SetInt("coins", 50);
    // A second store on the same file sees only what is on disk: the date written before the
    // pause, not the coins written after it. It is destroyed at the end of the statement.
    EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("LAST_VISIT_DATE"), 20240101);
    EXPECT_FALSE(SqlitePreferences::Open(file)->HasKey("coins"));

    Preferences::OnApplicationQuit();
    EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("coins"), 50);

    Preferences::SetInt("coins", 60);
    Preferences::Save();
    EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("coins"), 60);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace engine
