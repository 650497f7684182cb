/*
 * Checks how levels, themes, episodes and game data keep their player records in Preferences. A
 * holder loads its record from the text under its key at the first record() call, changes stay in
 * the holder until SaveContext puts them into the store, and Preferences::Save takes the store to
 * disk. The tests use that order: they set a text before the first read, and take a new holder
 * when they want the store read again.
 */
#include "leveldata/ContextHolder.h"

#include <gtest/gtest.h>

#include "engine/storage/SqlitePreferences.h"
#include "leveldata/Root.h"
#include "support/LevelData.h"

namespace {

using engine::LogType;
using engine::Preferences;

class ContextHolderTest : public support::LevelDataTest {
  protected:
    // Googletest builds a new fixture object for each test, so every test starts with a level
    // whose record has not been read.
    std::shared_ptr<Data::Level> level = support::MakeLevel("Level_7");
};

// Whole strings are compared, so member names, their order and the defaults of untouched members
// are all part of the check.
TEST_F(ContextHolderTest, SavedTextsAreExactlyTheRecordShapes) {
    auto& r = level->record();
    r.Grade = 3;
    r.Score = 15230;
    r.Cleared = true;
    level->SaveContext();
    EXPECT_EQ(
        Preferences::GetString("Level_7"),
        R"({"Grade":3,"Score":15230,"Cleared":true,"StraightFailCount":0,"GainedPlayRewardItem":false})");

    Data::Theme theme;
    theme.key = "Theme_1";
    theme.record().IsOpened = true;
    theme.SaveContext();
    EXPECT_EQ(Preferences::GetString("Theme_1"), R"({"IsOpened":true})");

    Data::Episode episode;
    episode.key = "Episode_1";
    // Called for its effect: it creates the record, and without one SaveContext would write
    // nothing.
    episode.record();
    episode.SaveContext();
    EXPECT_EQ(Preferences::GetString("Episode_1"), "{}");

    Data::GameData game;
    game.key = "GameData";
    auto& g = game.record();
    g.TotalClearedLevelCount = 12;
    g.StraightWinCount = 2;
    g.RecentPlayedLevel = 13;
    // A fresh record already has five item flags and three quests, so indexing needs no resize. An
    // untouched quest is written with collectCount -1.
    g.itemUnlocked[0] = true;
    g.quests[0].index = 4;
    g.quests[0].collectCount = 7;
    game.SaveContext();
    EXPECT_EQ(
        Preferences::GetString("GameData"),
        R"({"TotalClearedLevelCount":12,"StraightWinCount":2,"RecentPlayedLevel":13,)"
        R"("itemUnlocked":[true,false,false,false,false],"boosterUnlocked":false,)"
        R"("quests":[{"isClear":false,"index":4,"collectCount":7},{"isClear":false,"index":0,"collectCount":-1},)"
        R"({"isClear":false,"index":0,"collectCount":-1}],"key":""})");
}

TEST_F(ContextHolderTest, UnplayedLevelReadsDefaultsAndWritesNothing) {
    const auto& r = level->record();
    EXPECT_EQ(r.Grade, 0);
    EXPECT_EQ(r.Score, 0);
    EXPECT_FALSE(r.Cleared);
    EXPECT_EQ(r.StraightFailCount, 0);
    EXPECT_FALSE(r.GainedReward());
    EXPECT_FALSE(Preferences::HasKey("Level_7"));

    Data::Level never;
    never.key = "Level_8";
    never.SaveContext();  // never read, so never written
    EXPECT_FALSE(Preferences::HasKey("Level_8"));
}

TEST_F(ContextHolderTest, StoredTextsAreReadLeniently) {
    // The text must be in place before the first record() call, because later calls return the
    // record already loaded.
    Preferences::SetString("Level_7", R"({"Grade":2,"Cleared":true,"GainedReward":true,"Extra":[1]})");
    EXPECT_EQ(level->record().Grade, 2);
    EXPECT_TRUE(level->record().Cleared);
    EXPECT_FALSE(level->record().GainedReward()) << "read-only members keep false";

    Data::GameData game;
    game.key = "G";
    // A stored list shorter than five is filled up with false: [true] reads as true followed by
    // four false.
    Preferences::SetString("G", R"({"StraightWinCount":5,"itemUnlocked":[true],"unknown":1})");
    EXPECT_EQ(game.record().StraightWinCount, 5);
    EXPECT_EQ(game.record().itemUnlocked, (std::vector<bool>{true, false, false, false, false}));
    ASSERT_EQ(game.record().quests.size(), 3u) << "no quests stored: the three defaults";
    EXPECT_EQ(game.record().quests[2].collectCount, -1);
    game.SaveContext();
    EXPECT_EQ(Preferences::GetString("G").find("unknown"), std::string::npos) << "lost at the next save";
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ContextHolderTest, DamagedOrNullTextGivesAFreshRecordAndIsKeptUntilSaved) {
    struct Case {
        const char* text;
        LogType logged;
    };
    // Cut-off JSON, an array in place of an object and a string in place of a number log an error;
    // a plain null logs a warning. All four give the defaults.
    for (const Case& c : {Case{"{\"Grade\":", LogType::Error}, Case{"[1,2]", LogType::Error},
                          Case{R"({"Grade":"three"})", LogType::Error}, Case{"null", LogType::Warning}}) {
        SCOPED_TRACE(c.text);
        log.Clear();
        Preferences::SetString("Level_7", c.text);
        // A new holder for each case, since one that has read its record would not look at the new
        // text.
        Data::Level holder;
        holder.key = "Level_7";
        EXPECT_EQ(holder.record().Grade, 0);
        EXPECT_EQ(log.Count(c.logged), 1u);
        EXPECT_TRUE(log.ContainsSubstring("record under key Level_7 for Type : Data.Level+Record"));
        EXPECT_EQ(Preferences::GetString("Level_7"), c.text) << "not overwritten by reading";
        holder.record().Grade = 1;
        holder.SaveContext();
        // The first 11 characters are enough to show that the damaged text has been replaced by
        // the new record.
        EXPECT_EQ(Preferences::GetString("Level_7").substr(0, 11), R"({"Grade":1,)");
    }
}

TEST_F(ContextHolderTest, HolderWithoutKeyWarnsAndIsNotSaved) {
    Data::Level keyless;
    // The record can be used in memory without a key; the missing key matters when it is to be
    // loaded or saved.
    keyless.record().Grade = 3;
    EXPECT_TRUE(log.Contains(LogType::Warning, "ContextHolder key is null for Type : Data.Level+Record"));
    keyless.SaveContext();
    EXPECT_TRUE(
        log.ContainsSubstring("ContextHolder.SaveContext : key is null for Type : Data.Level+Record"));
    EXPECT_FALSE(Preferences::HasKey(""));
}

TEST_F(ContextHolderTest, HoldersRegisterAndLeaveThePool) {
    // Emptied first, so that the count below covers just the holders made in the block: 1 + 1 + 3
    // + 1 = 6.
    ContextPool::Reset();
    {
        auto root = support::MakeRoot({3});
        EXPECT_EQ(ContextPool::Count(), 1u + 1u + 3u + 1u);  // game data, theme, levels, episode
    }
    EXPECT_EQ(ContextPool::Count(), 0u) << "a destroyed holder leaves no dangling entry";
}

// The store reaches the disk only on Save(); records are put into it without flushing.
TEST_F(ContextHolderTest, RecordsAreWrittenWithoutFlushingTheStore) {
    const auto file = dir.Path() / "prefs" / "preferences.db";
    std::filesystem::create_directories(file.parent_path());
    Preferences::Install(engine::SqlitePreferences::Open(file));
    Preferences::SetInt("before", 1);
    Preferences::Save();
    // The file's bytes after a real flush. If they are the same after SaveContext, nothing reached
    // the disk.
    const std::string saved = support::ReadFile(file);

    level->record().Score = 900;
    level->SaveContext();
    EXPECT_EQ(support::ReadFile(file), saved) << "SaveContext must not flush";
    // A second holder is needed because the first would answer from its own record, without asking
    // the store.
    Data::Level sameRun;
    sameRun.key = "Level_7";
    EXPECT_EQ(sameRun.record().Score, 900) << "read back in the same run";

    // A crash before Save() loses the record.
    Preferences::Install(engine::SqlitePreferences::Open(file));
    // Reopening the file has dropped the unflushed text, so a new holder finds nothing under the
    // key and gets the default score 0.
    Data::Level afterCrash;
    afterCrash.key = "Level_7";
    EXPECT_EQ(afterCrash.record().Score, 0);

    // Saved, reopened: it is there.
    level->SaveContext();
    // The level still holds 900 in memory, so saving it once more has put the score into the
    // reopened store, and this call takes it to disk.
    Preferences::Save();
    Preferences::Install(engine::SqlitePreferences::Open(file));
    Data::Level afterRestart;
    afterRestart.key = "Level_7";
    EXPECT_EQ(afterRestart.record().Score, 900);
}

}  // namespace
