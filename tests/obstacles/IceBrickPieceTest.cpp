// Ice bricks: what a broken brick leaves in its cell, and the ice-brick goal it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "modules/pool/LSPool.h"
#include "obstacles/IceBrickPiece.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/EffectManager.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PT = PieceDefinition::PieceType;
using MISSION = PlayOverlayHandler::MISSION;

constexpr int kIceBrickGoal = static_cast<int>(MISSION::ELIMINATE_ICEBRICK);
constexpr int kRed = 0, kBlue = 3;

class IceBrickPieceTest : public support::BoardTest {
  protected:
    PlayOverlayHandler& Overlay() { return *GM().playOverlayHandler.get_if(); }
    void Goals(std::vector<Data::MissionData> missions) {
        level->missionDatas = std::move(missions);
        Overlay().UpdateMission(*level);
    }
    int Remain() { return Overlay().Goals().at(0).remain; }
    void Brick(Point pt, PT kind, int color) {
        At(pt.x, pt.y).ResetPiece(GM().GetPieceDefinition(kind), color);
    }
    std::vector<std::string> goalEvents;
    engine::Subscription events = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [this](const std::string& key) { goalEvents.push_back(key); });
};

TEST_F(IceBrickPieceTest, ABrokenBrickLeavesItsInnerPieceInItsOwnColourAndCountsTheGoalOnlyWhileUnmet) {
    struct Case {
        const char* name;
        PT kind;
        bool byMatch;
        int goalCount;  // 0: the level has no ice-brick goal
        int returned, added, remain;
        PT after;
        bool counted;  // the 20, the sound and the goal event
    } cases[] = {
        {"single by a run", PT::ICE_BRICK, true, 2, 0, 20, 1, PT::NORMAL, true},
        {"single by a power", PT::ICE_BRICK, false, 2, 40, 60, 1, PT::NORMAL, true},
        {"double: one layer, no goal", PT::ICE_BRICK_2, false, 2, 40, 40, 2, PT::ICE_BRICK, false},
        {"horizontal", PT::ICE_BRICK_HORIZONTAL, true, 2, 0, 20, 1, PT::HORIZONTAL, true},
        {"vertical", PT::ICE_BRICK_VERTICAL, false, 2, 40, 60, 1, PT::VERTICAL, true},
        {"single with the goal met", PT::ICE_BRICK, false, 1, 40, 40, 0, PT::NORMAL, false},
        {"single without the goal", PT::ICE_BRICK, false, 0, 40, 40, -1, PT::NORMAL, false},
    };
    auto& audio = Engine().System<engine::AudioSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("g . . . . . . . .");
        if (c.goalCount > 0) Goals({{kIceBrickGoal, 0, c.goalCount}});
        if (c.goalCount == 1) {
            // Met before the brick breaks: the goal shows no more.
            Brick({0, 0}, PT::ICE_BRICK, kRed);
            At(0, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
            Frames(30);
            ASSERT_EQ(Remain(), 0);
        }
        Brick({0, 0}, c.kind, kRed);
        At(0, 0).IsNeedMatchCheck(false);
        goalEvents.clear();
        audio.ClearRecord();
        const int64_t before = GM().Score();
        // A blue run's colour: the inner piece keeps the brick's own red.
        EXPECT_EQ(At(0, 0).Hit(c.byMatch, true, 0, false, nullptr, false, kBlue, nullptr), c.returned);
        Frames(30);
        EXPECT_EQ(GM().Score() - before, c.added);
        if (c.remain >= 0) {
            EXPECT_EQ(Remain(), c.remain);
        }
        ASSERT_TRUE(At(0, 0).IsFilled());
        EXPECT_EQ(At(0, 0).PD()->pieceType, c.after);
        EXPECT_EQ(At(0, 0).ColorIndex(), kRed);
        EXPECT_TRUE(At(0, 0).IsNeedMatchCheck());
        EXPECT_EQ(goalEvents,
                  c.counted ? std::vector<std::string>{"ELIMINATE_ICEBRICK"} : std::vector<std::string>{});
        const auto& clips = audio.PlayedClips();
        const bool cracked = std::find(clips.begin(), clips.end(), "ice_break01") != clips.end();
        EXPECT_EQ(cracked, c.kind != PT::ICE_BRICK_2);
    }
}

TEST_F(IceBrickPieceTest, TheRainbowsHitShowsItsOwnEffectInsteadOfTheIceCrash) {
    engine::GameObject::Create("Effects")->AddComponent<EffectManager>();
    Load("g . . . . . . . .");
    auto* rainbow = engine::GameObject::Create("Rainbow")->AddComponent<support::StandInKind>();
    rainbow->pieceType = PT::SPECIAL_FIVE;
    struct Case {
        PieceDefinition* hitPD;
        const char* shown;
        const char* notShown;
    } cases[] = {{nullptr, "CrashIceEffect", "RainbowEffect"}, {rainbow, "RainbowEffect", "CrashIceEffect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Brick({0, 0}, PT::ICE_BRICK, kRed);
        At(0, 0).Hit(false, true, 0, false, c.hitPD, false, -1, nullptr);
        EXPECT_EQ(LSPool::GetUsingItems(c.shown).size(), 1u);
        EXPECT_TRUE(LSPool::GetUsingItems(c.notShown).empty());
        Frames(90);  // both effects go back within their second
    }
}

TEST_F(IceBrickPieceTest, ARunThroughADoubleBrickLeavesASingleBrickAndTheRefillBringsNone) {
    Load(support::kFullWithoutRun);
    KeepPlaying();
    Goals({{kIceBrickGoal, 0, 5}});
    // r r [r] in the bottom row.
    At(1, 0).ResetPiece(GM().GetPieceDefinition(PT::NORMAL), kRed);
    Brick({2, 0}, PT::ICE_BRICK_2, kRed);
    Play();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Mark(2, 0), "41:r");
    EXPECT_EQ(Remain(), 5);
    int bricks = 0;
    for (Board* bd : GM().Boards())
        if (bd->IsFilled() && dynamic_cast<IceBrickBasePiece*>(bd->PD())) ++bricks;
    EXPECT_EQ(bricks, 1);
}

TEST_F(IceBrickPieceTest, ARowOfFourThroughABrickStillMakesItsLinePiece) {
    Load(support::kFullWithoutRun);
    KeepPlaying();
    // b b [b] b at the right end of the bottom row; no cascade reaches the new line piece.
    for (int x : {5, 6, 8}) At(x, 0).ResetPiece(GM().GetPieceDefinition(PT::NORMAL), kBlue);
    Brick({7, 0}, PT::ICE_BRICK, kBlue);
    Play();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Mark(5, 0), "2:b") << "the bricks' kinds come last in the walk and must not take the run";
    EXPECT_EQ(Mark(7, 0), "b");
}

TEST_F(IceBrickPieceTest, ASuccessorLeftInAColumnOfThreeIsTakenByTheNextMatchPass) {
    // Plain runs only, so the T below is a row and a column rather than a bomb's shape.
    support::OnlyNormalKind(*pieceManager, {PT::ICE_BRICK});
    Load(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . r . . . . . .
        . . r . . . . . .
        . r g r . . . . .
    )");
    Brick({2, 0}, PT::ICE_BRICK, kRed);
    for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(bd->IsFilled());
    // The normal piece takes the row through the brick; the piece the brick leaves at once stands
    // in the column, and must be looked at again once its cell settles.
    MatchPump& match = *GM().matchPump;
    EXPECT_EQ(match.Next(), GM().idlePump.get());
    Frames(30);
    EXPECT_EQ(Mark(2, 0), "r");
    EXPECT_TRUE(At(2, 0).IsNeedMatchCheck());
    EXPECT_EQ(match.Next(), GM().idlePump.get());
    Frames(30);
    for (int y : {0, 1, 2}) EXPECT_FALSE(At(2, y).IsFilled()) << "row " << y;
}

}  // namespace
