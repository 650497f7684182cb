// Treasures: the ice-pop release budget, the sort of a released ice pop, and a collected ice pop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "obstacles/IcePop.h"
#include "obstacles/TreasurePiece.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using PT = PieceDefinition::PieceType;
using MISSION = PlayOverlayHandler::MISSION;
using Budget = std::array<int, TreasurePiece::kTypeCount>;

// MissionData takes the mission type as a plain int. In the goals below the type comes first, then
// the sort, then the count: {kCollectKey, 0, 3} asks for three pops of sort 0.
constexpr int kCollectKey = static_cast<int>(MISSION::COLLECT_KEY);
constexpr int kGlass = static_cast<int>(MISSION::ELIMINATE_GLASS);

class TreasurePieceTest : public support::BoardTest {
  protected:
    PlayOverlayHandler& Overlay() { return *GM().playOverlayHandler.get_if(); }
    // Stores the goals in the level first, because UpdateMission builds the overlay's goals from
    // the level. A test calls it after Load.
    void Goals(std::vector<Data::MissionData> missions) {
        level->missionDatas = std::move(missions);
        Overlay().UpdateMission(*level);
    }
    TreasurePiece& IcePops() { return *static_cast<TreasurePiece*>(GM().GetPieceDefinition(PT::ICE_POP)); }
    void Pop(Point pt, int sort) { At(pt.x, pt.y).ResetPiece(GM().GetPieceDefinition(PT::ICE_POP), sort); }
    std::vector<std::string> goalEvents;
    // Declared after goalEvents, so it is destroyed before the vector its callback writes to.
    engine::Subscription events = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [this](const std::string& key) { goalEvents.push_back(key); });
};

// Each budget slot is the sort's goal minus the pops placed: 3 asked and 1 placed leave 2 for sort
// 0. A second goal of the same sort overwrites the first, giving 5 and not 7. The result is not
// clamped, so 1 asked and 2 placed give -1, which counts as nothing to spawn.
TEST_F(TreasurePieceTest, TheBudgetAtGameReadyIsEachSortsGoalLessThePopsTheLevelPlaces) {
    struct Case {
        const char* name;
        std::vector<Data::MissionData> goals;
        std::vector<std::pair<Point, int>> pops;  // cell, sort
        Budget budget;
        bool possible;
    } cases[] = {
        {"two sorts, one pop placed",
         {{kCollectKey, 0, 3}, {kCollectKey, 2, 2}},
         {{{4, 0}, 0}},
         {2, 0, 2, 0},
         true},
        {"a later goal of a sort replaces",
         {{kCollectKey, 1, 2}, {kCollectKey, 1, 5}},
         {},
         {0, 5, 0, 0},
         true},
        {"other goals give none; more pops than asked",
         {{kGlass, 1, 4}, {kCollectKey, 3, 1}},
         {{{1, 0}, 3}, {{2, 0}, 3}},
         {0, 0, 0, -1},
         false},
        {"a sort that does not exist is left out", {{kCollectKey, 7, 2}}, {}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level = support::BoardLevel("r g b y p o r g b");
        level->missionDatas = c.goals;
        for (auto [pt, sort] : c.pops) {
            // The level data list the top row first, while y counts up from the bottom: cell (4,
            // 0) is entry 8 * 9 + 4 = 76. The colour parameter holds the sort plus one.
            auto& entries = *(*level->boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas;
            entries.back() = {4, static_cast<int>(PT::ICE_POP), true, support::Param(1, sort + 1)};
        }
        // With 9 in each slot, a Reset that added to the old budget or passed over a sort without
        // a goal would show.
        TreasurePiece::SpawnableTypeCount = {9, 9, 9, 9};  // left over from another level
        GM().Reset(level);
        EXPECT_EQ(TreasurePiece::SpawnableTypeCount, c.budget);
        EXPECT_EQ(TreasurePiece::IsPossible2Spawn(), c.possible);
    }
}

// The budget 1 + 2 allows exactly three releases. The order in which the sorts come is left open;
// only the tally per sort is compared.
TEST_F(TreasurePieceTest, AReleaseTakesASortWithBudgetAndOnceNoneIsLeftItIsHeldBack) {
    Load("r . . . . . . . .");
    TreasurePiece::SpawnableTypeCount = {0, 1, 0, 2};
    TreasurePiece::IsNeed2Spawn = true;
    std::map<int, int> released;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(IcePops().IsSpawnableByCreator());
        EXPECT_TRUE(IcePops().IsForcedByCreator());
        // The sort is read before OnSpawnedByCreator, which takes one from the budget.
        ++released[IcePops().GetColorIndex()];
        IcePops().OnSpawnedByCreator(nullptr);
        EXPECT_FALSE(TreasurePiece::IsNeed2Spawn) << "a release clears the forced flag";
        // Set again because the release has just cleared it, and the next round expects a forced
        // one. The last round leaves it set for the check after the loop.
        TreasurePiece::IsNeed2Spawn = true;
    }
    EXPECT_EQ(released, (std::map<int, int>{{1, 1}, {3, 2}}));
    EXPECT_EQ(TreasurePiece::SpawnableTypeCount, (Budget{0, 0, 0, 0}));
    // Spent: held back, and the owed release stays owed.
    EXPECT_FALSE(IcePops().IsSpawnableByCreator());
    EXPECT_TRUE(TreasurePiece::IsNeed2Spawn);
}

// Event keys number the sorts from one, so sort 2 raises COLLECT_KEY_ICE_POP3. A pop of sort 0 is
// still taken and scored, but the goal stays at 1 and no event comes.
TEST_F(TreasurePieceTest, APopOnAGoalCellIsTakenOnceScoredAndCountsTheGoalOfItsOwnSort) {
    struct Case {
        int sort;
        int remain;
        std::vector<std::string> events;
    } cases[] = {
        {2, 0, {"COLLECT_KEY_ICE_POP3"}}, {0, 1, {}},  // the level asks for no pop of this sort
    };
    auto& audio = Engine().System<engine::AudioSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        Load("r g b y p o r g b");
        Goals({{kCollectKey, 2, 1}});
        // The goal cells are a flat list of x, y pairs; this one is (2, 0).
        level->sinkerGoal = std::vector<int>{2, 0};
        Pop({2, 0}, c.sort);
        Pop({4, 0}, 2);
        ASSERT_EQ(TreasurePiece::GetTotalTreasureCount(), 2);
        // Flag, events and clips are cleared after the set-up, so what is found later stems from
        // the collection alone.
        TreasurePiece::IsNeed2Spawn = false;
        goalEvents.clear();
        audio.ClearRecord();
        const int64_t before = GM().Score();
        EXPECT_TRUE(GM().CollectTreasure());
        Frames(60);
        EXPECT_FALSE(At(2, 0).IsFilled());
        EXPECT_EQ(At(4, 0).PD()->pieceType, PT::ICE_POP) << "off the goal cells a pop stays";
        EXPECT_EQ(TreasurePiece::GetTotalTreasureCount(), 1);
        EXPECT_EQ(GM().Score() - before, IcePops().destroyScore);
        EXPECT_TRUE(TreasurePiece::IsNeed2Spawn);
        EXPECT_EQ(Overlay().Goals().at(0).remain, c.remain);
        EXPECT_EQ(goalEvents, c.events);
        const auto& clips = audio.PlayedClips();
        EXPECT_NE(std::find(clips.begin(), clips.end(), "sinker_goal"), clips.end());
        EXPECT_FALSE(GM().CollectTreasure()) << "nothing left on the goal cell";
    }
}

TEST_F(TreasurePieceTest, APopThatFallsOntoAGoalCellIsCollectedAndTheCellRefills) {
    Load(R"(
        y b g y b g y b g
        . r g b y o p b y
    )");
    KeepPlaying();
    // The glass goal stays open, so collecting the single pop does not meet the whole list of
    // goals.
    Goals({{kCollectKey, 1, 1}, {kGlass, 0, 1}});
    level->sinkerGoal = std::vector<int>{0, 0};
    // Takes the place of the red piece above the empty goal cell, so it has one cell to fall.
    Pop({0, 1}, 1);
    Play();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Overlay().Goals().at(0).remain, 0);
    EXPECT_EQ(goalEvents, (std::vector<std::string>{"COLLECT_KEY_ICE_POP2"}));
    ASSERT_TRUE(At(0, 0).IsFilled());
    EXPECT_NE(At(0, 0).PD()->pieceType, PT::ICE_POP);
    EXPECT_EQ(TreasurePiece::GetTotalTreasureCount(), 0);
}

}  // namespace
