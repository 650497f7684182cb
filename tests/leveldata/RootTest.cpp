/*
 * Checks a level tree built by support::MakeRoot once Initialize has run: numbering across themes,
 * lookups, the opened and cleared rules, star and score sums, episode slices, and what reaches
 * Preferences. A test gives the level count of each theme, adds episodes if it needs them, calls
 * Initialize and then reads the queries back. Saved progress is written straight into the level
 * records, so the sums can be checked without playing. Bad episode counts show up in the fixture's
 * log, and saved state shows up as JSON strings in Preferences.
 */
#include "leveldata/Root.h"

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "support/LevelData.h"

namespace {

class RootTest : public support::LevelDataTest {
  protected:
    // Both indexes are zero-based and nothing here checks them, so ask only for levels within the
    // counts given to MakeRoot.
    static Data::Level& LevelOf(Data::Root& root, int theme, int index) {
        return *(*(*root.themes)[theme]->levels)[index];
    }
    // Fills the record's fields directly instead of going through a saving setter such as
    // StraightFailCount. The grade is what the star sums add up.
    static void Clear(Data::Level& level, int grade, int score) {
        level.record().Cleared = true;
        level.record().Grade = grade;
        level.record().Score = score;
    }
};

TEST_F(RootTest, TwoThemesNumberTheirLevelsAcrossThemes) {
    auto root = support::MakeRoot({10, 5});
    root->Initialize();
    Data::Theme& second = *(*root->themes)[1];
    EXPECT_EQ(second.Index, 1);
    EXPECT_EQ(second.baseIndex, 10);
    EXPECT_EQ(second.baseBossIndex, 1);
    // Global numbers start at one: base 10 plus Index 0 plus 1 gives 11. Index itself stays
    // zero-based and starts again in each theme.
    EXPECT_EQ(LevelOf(*root, 1, 0).GlobalIndex(), 11);
    EXPECT_EQ(LevelOf(*root, 1, 4).Index, 4);
    EXPECT_EQ(LevelOf(*root, 1, 4).theme, &second);
    EXPECT_EQ(root->TotalLevelCount(), 15);

    // Numbers below the range fall back to the first theme, while numbers past the end give null.
    // Level 10 is the last of theme 0, 11 the first of theme 1 and 15 the last of all.
    EXPECT_EQ(root->GetThemeFromIndex(-3), (*root->themes)[0].get());
    EXPECT_EQ(root->GetThemeFromIndex(0), (*root->themes)[0].get());
    EXPECT_EQ(root->GetThemeFromIndex(10), (*root->themes)[0].get());
    EXPECT_EQ(root->GetThemeFromIndex(11), &second);
    EXPECT_EQ(root->GetThemeFromIndex(15), &second);
    EXPECT_EQ(root->GetThemeFromIndex(16), nullptr);

    EXPECT_EQ((*root->themes)[0]->Next(), &second);
    EXPECT_EQ(second.Next(), nullptr);
    EXPECT_EQ(LevelOf(*root, 0, 8).Next(), &LevelOf(*root, 0, 9));
    EXPECT_EQ(LevelOf(*root, 0, 9).Next(), nullptr) << "the step to the next theme is the caller's";
}

TEST_F(RootTest, CurrentThemeQuestionsAnswerNothingWithoutOne) {
    auto root = support::MakeRoot({3});
    root->Initialize();
    // Initialize leaves currentTheme unset, so this cleared level is visible to the Total queries
    // but not to those that ask the current theme.
    Clear(LevelOf(*root, 0, 0), 3, 500);
    EXPECT_EQ(root->LevelCount(), 0);
    EXPECT_EQ(root->GetLevel(0), nullptr);
    EXPECT_EQ(root->StarCount(), 0);
    EXPECT_EQ(root->ClearedLevelCount(), 0);
    EXPECT_EQ(root->Score(), 0) << "no current theme, even with saved scores";
    EXPECT_EQ(root->TotalStarCount(), 3);
    EXPECT_EQ(root->TotalClearedLevelCount(), 1);

    // Score needs a current theme although it sums every theme, so the same saved 500 reads as 0
    // before this line and as 500 after it.
    root->currentTheme = (*root->themes)[0].get();
    EXPECT_EQ(root->LevelCount(), 3);
    EXPECT_EQ(root->GetLevel(2), &LevelOf(*root, 0, 2));
    EXPECT_EQ(root->GetLevel(3), nullptr);
    EXPECT_EQ(root->Score(), 500);
}

TEST_F(RootTest, OpenedClearedStarsAndScores) {
    auto root = support::MakeRoot({4, 3});
    root->Initialize();
    root->currentTheme = (*root->themes)[0].get();
    Data::Theme& first = *(*root->themes)[0];
    Clear(LevelOf(*root, 0, 0), 3, 100);
    Clear(LevelOf(*root, 0, 2), 2, 40);  // cleared after an uncleared one
    Clear(LevelOf(*root, 1, 0), 1, 7);

    // Level 0 is open because its theme is, level 1 because level 0 is cleared. Level 2 stays
    // closed despite its own clear, since level 1 before it is not cleared.
    EXPECT_TRUE(LevelOf(*root, 0, 0).Opened());
    EXPECT_TRUE(LevelOf(*root, 0, 1).Opened());
    EXPECT_FALSE(LevelOf(*root, 0, 2).Opened());
    EXPECT_TRUE(LevelOf(*root, 0, 3).Opened()) << "open when its predecessor is cleared";
    EXPECT_EQ(first.ClearedLevelCount(), 1) << "stops at the first uncleared level";
    // Stars and scores do not stop at the gap: 3 + 2 stars and 100 + 40 points, then 1 star and 7
    // points more from the second theme.
    EXPECT_EQ(first.StarCount(), 5);
    EXPECT_EQ(first.TotalScore(), 140);
    EXPECT_EQ(root->StarCount(), 5);
    EXPECT_EQ(root->TotalStarCount(), 6);
    EXPECT_EQ(root->Score(), 147) << "the sum over all themes";
    EXPECT_EQ(root->TotalClearedLevelCount(), 2);

    // The second theme was never opened: none of its levels is, not even the first.
    EXPECT_FALSE(LevelOf(*root, 1, 0).Opened());
    // Level 0 of this theme is cleared, which would open level 1 by the predecessor rule; the
    // closed theme outweighs it.
    EXPECT_FALSE(LevelOf(*root, 1, 1).Opened());
}

TEST_F(RootTest, InitializeOpensAndSavesTheFirstThemeEveryTime) {
    auto root = support::MakeRoot({2, 2});
    engine::Preferences::SetString("Theme_0", R"({"IsOpened":true})");
    root->Initialize();
    EXPECT_EQ(engine::Preferences::GetString("Theme_0"), R"({"IsOpened":true})");
    EXPECT_FALSE(engine::Preferences::HasKey("Theme_1"));

    // The theme is still open in memory, so the key returns only if Initialize writes it without
    // first looking for a change.
    engine::Preferences::DeleteKey("Theme_0");
    root->Initialize();
    EXPECT_EQ(engine::Preferences::GetString("Theme_0"), R"({"IsOpened":true})")
        << "saved again, not only set";
}

TEST_F(RootTest, EpisodesTakeConsecutiveLevels) {
    auto root = support::MakeRoot({6});
    auto& theme = *(*root->themes)[0];
    auto episode = [](const char* key, std::optional<std::string> count) {
        auto e = std::make_shared<Data::Episode>();
        e->key = key;
        e->count = std::move(count);
        return e;
    };
    // A running position hands out the levels: "0" takes none, "3" takes levels 0 to 2, "-2" takes
    // none, and " 2 " parses despite its spaces and takes 3 and 4. Level 5 is left over, which
    // logs nothing.
    theme.episodes = std::vector<std::shared_ptr<Data::Episode>>{episode("E0", "0"), episode("E1", "3"),
                                                                 episode("E2", "-2"), episode("E3", " 2 ")};
    root->Initialize();
    // Returns a copy of the list, so each call shows the state after the latest Initialize.
    auto levelsOf = [&](int e) { return (*theme.episodes)[e]->levels; };
    EXPECT_TRUE(levelsOf(0).empty());
    EXPECT_EQ(levelsOf(1), (std::vector<Data::Level*>{&LevelOf(*root, 0, 0), &LevelOf(*root, 0, 1),
                                                      &LevelOf(*root, 0, 2)}));
    EXPECT_TRUE(levelsOf(2).empty()) << "a negative count takes nothing and does not move on";
    EXPECT_EQ(levelsOf(3), (std::vector<Data::Level*>{&LevelOf(*root, 0, 3), &LevelOf(*root, 0, 4)}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);

    // Initialize again: the lists are rebuilt, not appended to.
    root->Initialize();
    EXPECT_EQ(levelsOf(1).size(), 3u);
}

TEST_F(RootTest, BrokenEpisodeCountsAreAssertedNeverThrown) {
    auto root = support::MakeRoot({4});
    auto& theme = *(*root->themes)[0];
    auto make = [](std::optional<std::string> count) {
        auto e = std::make_shared<Data::Episode>();
        e->count = std::move(count);
        return e;
    };
    // Only "3" and "5" yield levels. The missing count and the one too large for an int are
    // treated like "abc", and "5" finds a single level left of the four.
    theme.episodes = std::vector<std::shared_ptr<Data::Episode>>{make("abc"), make(std::nullopt), make("3"),
                                                                 make("99999999999"), make("5")};
    root->Initialize();
    EXPECT_TRUE((*theme.episodes)[0]->levels.empty());
    EXPECT_TRUE((*theme.episodes)[1]->levels.empty());
    EXPECT_EQ((*theme.episodes)[2]->levels.size(), 3u);
    EXPECT_TRUE((*theme.episodes)[3]->levels.empty());
    EXPECT_EQ((*theme.episodes)[4]->levels.size(), 1u) << "clamped to the levels left";
    // Three unreadable counts and one clamped count make four reports.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 4u);
    EXPECT_TRUE(log.ContainsSubstring(
        "[ASSERT]_Data.Theme.Initialize_:_Theme_0_episode_count_is_not_a_number_-_abc\n"));
    EXPECT_TRUE(log.ContainsSubstring("episode_counts_exceed_the_theme's_4_levels"));
}

TEST_F(RootTest, SettersSaveAtOnce) {
    auto root = support::MakeRoot({2});
    root->Initialize();
    LevelOf(*root, 0, 1).StraightFailCount(4);
    // One changed field writes the whole record, under a key made of the zero-based theme and
    // level indexes.
    EXPECT_EQ(engine::Preferences::GetString("Level_0_1"),
              R"({"Grade":0,"Score":0,"Cleared":false,"StraightFailCount":4,"GainedPlayRewardItem":false})");
    root->StraightWinCount(2);
    EXPECT_EQ(root->StraightWinCount(), 2);
    // The trailing comma in the pattern keeps a value such as 20 from matching.
    EXPECT_NE(engine::Preferences::GetString("GameData").find(R"("StraightWinCount":2,)"), std::string::npos);
}

}  // namespace
