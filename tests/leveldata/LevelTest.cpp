/*
 * Checks what CopyForPlay makes of a loaded level. A complete level is copied unchanged and
 * without a report; a short one is padded or cut to the fixed sizes, and the log tells what was
 * put right. The copy has its own lists but shares its progress record with the source.
 */
#include "leveldata/Level.h"

#include <gtest/gtest.h>

#include "support/LevelData.h"

namespace {

using engine::LogType;

class LevelTest : public support::LevelDataTest {};

TEST_F(LevelTest, CompleteLevelIsCopiedAsItIs) {
    auto level = support::MakeLevel("L");
    Data::Level copy = level->CopyForPlay();
    EXPECT_EQ(copy.key, "L");
    EXPECT_EQ(copy.scoreToReach, level->scoreToReach);
    EXPECT_EQ(copy.boardDatas, level->boardDatas);
    EXPECT_EQ(log.Count(LogType::Exception), 0u);

    // Progress set through the copy during play is the level's own.
    copy.record().Cleared = true;
    EXPECT_TRUE(level->record().Cleared);
}

TEST_F(LevelTest, ShortLevelIsPaddedForPlayAndReported) {
    Data::Level level;
    level.key = "Short";
    level.scoreToReach = std::vector<int>{500};
    level.hardProbability = std::vector<int>{1, 2, 3, 4, 5, 6, 7};  // a seventh colour does not exist
    level.sinkerGoal = std::vector<int>{1, 2, 3};
    // Both cells start with two entries; taking the first from cell 1 leaves its other entry
    // without a floor.
    level.boardDatas = std::vector<Data::BoardData>(2, support::PlainCell());
    (*level.boardDatas)[1].entityDatas->erase((*level.boardDatas)[1].entityDatas->begin());  // floor lost

    Data::Level copy = level.CopyForPlay();
    EXPECT_EQ(copy.scoreToReach, (std::vector<int>{500, 0, 0}));
    EXPECT_EQ(copy.easyProbability, (std::vector<int>(6, 0))) << "weights 0: the colour bag's equal weights";
    EXPECT_EQ(copy.hardProbability, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(copy.sinkerGoal, (std::vector<int>{1, 2}));
    ASSERT_EQ(copy.boardDatas->size(), 81u);
    const Data::EntityData empty{0, 1, false, std::string("{}")};
    // Cell 80 is the last of the 79 added ones and holds nothing but the filler entry.
    EXPECT_EQ((*copy.boardDatas)[80].entityDatas, (std::vector<Data::EntityData>{empty}));
    // The filler goes in front of the surviving entry, so the cell has two again.
    ASSERT_EQ((*copy.boardDatas)[1].entityDatas->size(), 2u);
    EXPECT_EQ((*copy.boardDatas)[1].entityDatas->front(), empty);
    EXPECT_EQ((*copy.boardDatas)[0], support::PlainCell());

    EXPECT_TRUE(log.ContainsSubstring(
        "[ASSERT]_Data.Level.CopyForPlay_:_Short_scoreToReach_has_1_entries,_3_expected"));
    EXPECT_TRUE(log.ContainsSubstring("Short_boardDatas_has_2_cells,_81_expected"));
    EXPECT_TRUE(log.ContainsSubstring("Short_boardDatas[1]_has_no_PANEL_entry"));
    // The added cells bring their filler with them and cause no floor reports of their own, which
    // would raise this count.
    EXPECT_EQ(log.Count(LogType::Exception), 7u);  // scores, 3 weight lists, pairs, board size, one floor

    EXPECT_EQ(level.scoreToReach, (std::vector<int>{500})) << "the loaded level stays as the asset holds it";
    EXPECT_EQ(level.boardDatas->size(), 2u);
}

}  // namespace
