// Mystery pieces: what the weights turn a destroyed one into, where the randomness comes from, the
// goal that only a real destroy counts, the generator, the special pieces born on or beside one,
// and a dispenser's release.
#include "obstacles/MysteryPiece.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/Mystery.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/SnowmanPanel.h"
#include "screens/PlayOverlayHandler.h"
#include "support/PlayFixture.h"
#include "support/TestKinds.h"

namespace {

using PT = PieceDefinition::PieceType;
using MISSION = PlayOverlayHandler::MISSION;
using Weights = std::optional<std::vector<int>>;

const Point kAt{4, 4};

// Weights that always draw one case.
std::vector<int> Only(int index, int size = MysteryPiece::kCaseCount) {
    std::vector<int> w(static_cast<size_t>(size), 0);
    w[static_cast<size_t>(index)] = 10;
    return w;
}

class MysteryTest : public support::ObstacleTest {
  protected:
    MysteryTest() {
        SnowmanPanel::IsCreatedThisTurn(false);
        SnowmanPanel::ResetDestroyedCount();
    }
    ~MysteryTest() override { LSCommon::LSTool::UseSeed(false); }

    MysteryPiece& Rule() { return *static_cast<MysteryPiece*>(GM().GetPieceDefinition(PT::MYSTERY)); }
    static void Seed(int engine, int seeded) {
        engine::UniformRandom::Seed(static_cast<uint32_t>(engine));
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(seeded);
    }
    // The full board without a run with a mystery piece at kAt.
    void LoadMystery(const Weights& weights, int engine = 3, int seeded = 3) {
        Seed(engine, seeded);
        LoadObstacles(support::WithMark(support::kFullWithoutRun, kAt, "M:g"));
        level->randomchangerConvertProbability = weights;
        level->defaultFallBackTime = 0;
    }
    void Hit(Point pt) {
        At(pt.x, pt.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Frames(45);
    }
    static std::string Letter(int color) {
        return std::string(1, support::kColorLetters[static_cast<size_t>(color)]);
    }
};

// Each case of the weights, and the lists that draw nothing: the cell receives the case, a piece in
// the bag's next colour, and the bag moves on by one colour whatever the case.
TEST_F(MysteryTest, TheWeightsDecideWhatADestroyedMysteryLeaves) {
    // The bag's first two colours after the load, read on a board of its own.
    LoadMystery(std::nullopt);
    const int first = GM().GetRandomColorIndex(-1);
    const int second = GM().GetRandomColorIndex(-1);
    const bool rainbow = GM().GetPieceDefinition(PT::SPECIAL_FIVE) != nullptr;

    struct Case {
        const char* name;
        Weights weights;
        std::set<std::string> marks;  // '#' stands for the bag's colour letter
    } cases[] = {
        {"0 a line piece", Only(0), {"1:#", "2:#"}},
        {"1 a bomb", Only(1), {"3:#"}},
        // A rainbow is always of colour 0, whatever the bag gives.
        {"2 a rainbow piece", Only(2),
         rainbow ? std::set<std::string>{"4:r", "4:#"} : std::set<std::string>{"."}},
        {"3 an ice brick", Only(3), {"41:#"}},
        {"4 a double ice brick", Only(4), {"42:#"}},
        {"5 a snowman", Only(5), {"S1"}},
        {"6 a time bomb", Only(6), {"T:#"}},
        {"7 a jollyfish", Only(7), {"J"}},
        {"8 a two-layer jollyfish", Only(8), {"27:#"}},
        {"9 a wire cage over the empty cell", Only(9), {"W1."}},
        {"10 snow of one layer", Only(10), {"F1"}},
        {"11 snow of two layers", Only(11), {"F2"}},
        {"12 snow of three layers", Only(12), {"F3"}},
        {"13 snow of four layers", Only(13), {"F4"}},
        {"14 snow of five layers", Only(14), {"F5"}},
        {"all weights 0", std::vector<int>(15, 0), {"."}},
        {"no weights at all", std::nullopt, {"."}},
        {"an empty list", std::vector<int>{}, {"."}},
        {"a negative weight counts as 0", std::vector<int>{-7, 0, 0, 4}, {"41:#"}},
        {"a case past the known ones", Only(15, 16), {"."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMystery(c.weights);
        Hit(kAt);
        std::string mark = ObstacleMark(kAt.x, kAt.y);
        if (const size_t hash = mark.find(Letter(first)); hash != std::string::npos && mark.size() > 1)
            mark.replace(hash, 1, "#");
        EXPECT_TRUE(c.marks.count(mark)) << mark;
        EXPECT_EQ(GM().GetRandomColorIndex(-1), second) << "the bag moved on by exactly one colour";
        EXPECT_TRUE(At(kAt.x, kAt.y).IsStable());
    }
    // A missing or unregistered kind is reported, never a crash.
    if (!rainbow) {
        EXPECT_TRUE(Log().ContainsSubstring("piece_type_4_is_not_registered"));
    }
}

// A converted time bomb counts the level's default moves, or 9 when that is below 1; a snowman made
// by the conversion keeps the growth step out of this move.
TEST_F(MysteryTest, AConvertedTimeBombGetsTheDefaultOrNineAndAConvertedSnowmanStopsTheGrowth) {
    for (int fallback : {0, -2, 1, 7}) {
        SCOPED_TRACE(fallback);
        LoadMystery(Only(6));
        level->defaultFallBackTime = fallback;
        Hit(kAt);
        ASSERT_EQ(ObstacleMark(kAt.x, kAt.y).substr(0, 2), "T:");
        EXPECT_EQ(At(kAt.x, kAt.y).Piece()->FallBackTime(), fallback >= 1 ? fallback : 9);
    }
    LoadMystery(Only(5));
    SnowmanPanel::IsCreatedThisTurn(false);
    Hit(kAt);
    EXPECT_TRUE(SnowmanPanel::IsCreatedThisTurn());
    EXPECT_EQ(At(kAt.x, kAt.y).Panel()->Durability(), 0);
}

// The case comes from the seeded generator in proportion to the weights, the line's direction from
// the engine's source: the seeded draw does not turn it, the engine's does.
TEST_F(MysteryTest, TheCaseIsSeededAndTheLineDirectionComesFromTheEngine) {
    const std::vector<int> weights{0, 3, 0, 1};
    std::map<int, int> counts;
    std::vector<int> first;
    Seed(1, 21);
    for (int i = 0; i < 400; ++i) {
        const int drawn = MysteryPiece::DrawCase(&weights);
        ++counts[drawn];
        if (i < 20) first.push_back(drawn);
    }
    EXPECT_EQ(counts.count(0) + counts.count(2) + counts.count(-1), 0u);
    EXPECT_NEAR(counts[1], 300, 40);
    EXPECT_NEAR(counts[3], 100, 40);
    Seed(99, 21);
    for (int drawn : first)
        EXPECT_EQ(MysteryPiece::DrawCase(&weights), drawn) << "the same seed, the same cases";

    std::set<std::string> directions;
    for (int engine = 1; engine <= 12; ++engine) {
        std::set<std::string> bySeeded;
        for (int seeded : {5, 17}) {
            LoadMystery(Only(0), engine, seeded);
            Hit(kAt);
            bySeeded.insert(ObstacleMark(kAt.x, kAt.y).substr(0, 1));
        }
        EXPECT_EQ(bySeeded.size(), 1u) << "engine seed " << engine;
        directions.insert(bySeeded.begin(), bySeeded.end());
    }
    EXPECT_EQ(directions, (std::set<std::string>{"1", "2"}));
}

// Only a destroy counts the goal: a hit, once. A colour change, a reset of the piece, a snowman
// growing over it, a forced removal and a new level give the view back to the pool and count nothing.
TEST_F(MysteryTest, TheGoalCountsADestroyedMysteryAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Board&)> act;
        int counted;
    } cases[] = {
        {"a hit", [this](Board& bd) { Hit(bd.PT()); }, 1},
        {"a colour change", [this](Board& bd) { bd.ChangeColorPiece(&Rule(), 3); }, 0},
        {"a reset into a normal piece",
         [this](Board& bd) { bd.ResetPiece(GM().GetPieceDefinition(PT::NORMAL), 1); }, 0},
        {"a snowman grown over it", [](Board& bd) { bd.CreateSnowMan(0); }, 0},
        {"a forced removal", [](Board& bd) { bd.RemovePiece(); }, 0},
        {"the next level", [this](Board&) { GM().SetupBoard(support::BoardLevel(support::kFullWithoutRun)); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMystery(std::vector<int>(15, 0));
        Goals({Goal(MISSION::ELIMINATE_MYSTERY, 5)});
        int arrivals = 0;
        auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [&](const std::string& key) { arrivals += key == MysteryPiece::kMissionKey; });
        EXPECT_EQ(Mystery::TotalCount, 1);
        c.act(At(kAt.x, kAt.y));
        Frames(45);
        EXPECT_EQ(Remain(MysteryPiece::kMissionKey), 5 - c.counted);
        EXPECT_EQ(arrivals, c.counted);
    }
}

// The refill brings mystery pieces in once enough moves are counted, never more than the maximum
// and never while the level does not enable them.
TEST_F(MysteryTest, TheGeneratorDropsInMysteriesUpToItsMaximum) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        level = support::ObstacleLevel(support::kTwoRedMoves);
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(7);
        level->allowedMoves = 20;
        level->randomchangerEnable = enabled;
        level->randomchangerGenerateInterval = 1;
        level->randomchangerMaxNumber = 1;
        level->randomChangerGenerateCount = 1;
        GM().Reset(level);
        Goals({Goal(MISSION::COLLECT_JEWEL, 40)});
        Play();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Mystery::TotalCount, 0);
        Move({1, 1}, {1, 0});
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Mystery::TotalCount, enabled ? 1 : 0) << GM().ToString();
        Move({7, 7}, {7, 8});
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Mystery::TotalCount, enabled ? 1 : 0) << "the maximum stands on the board";
    }
}

// A special piece born in a run is moved off a mystery piece onto the first normal piece of the row
// run, else of the column run; a normal birth cell, or runs without a normal piece, stay as they are.
TEST_F(MysteryTest, SwapMysteryPieceMovesTheBirthToTheFirstNormalPieceOfTheRuns) {
    LoadObstacles(R"(
        r r r r r r r r r
        M:r M:r r r r r r r r
        M:r T:r M:r r r r r r r
    )");
    struct Case {
        const char* name;
        Point bd;
        std::vector<Point> x, y;
        bool swapped;
        Point after;
        std::vector<Point> xAfter, yAfter;
    } cases[] = {
        {"the row run's normal piece",
         {0, 1},
         {{1, 1}, {2, 1}},
         {{0, 0}, {0, 2}},
         true,
         {2, 1},
         {{1, 1}, {0, 1}},
         {{0, 0}, {0, 2}}},
        {"the column's when the row has none",
         {0, 0},
         {{1, 0}, {2, 0}},
         {{0, 1}, {0, 2}},
         true,
         {0, 2},
         {{1, 0}, {2, 0}},
         {{0, 1}, {0, 0}}},
        {"no normal piece in either run",
         {0, 0},
         {{1, 0}, {2, 0}},
         {{0, 1}},
         false,
         {0, 0},
         {{1, 0}, {2, 0}},
         {{0, 1}}},
        {"a normal birth cell",
         {3, 1},
         {{4, 1}, {5, 1}},
         {{3, 2}, {3, 0}},
         false,
         {3, 1},
         {{4, 1}, {5, 1}},
         {{3, 2}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cells = [this](const std::vector<Point>& pts) {
            std::vector<Board*> out;
            for (Point p : pts) out.push_back(&At(p.x, p.y));
            return out;
        };
        Board* bd = &At(c.bd.x, c.bd.y);
        std::vector<Board*> x = cells(c.x), y = cells(c.y);
        EXPECT_EQ(Rule().SwapMysteryPiece(bd, x, y), c.swapped);
        EXPECT_EQ(bd->PT(), c.after);
        EXPECT_EQ(x, cells(c.xAfter));
        EXPECT_EQ(y, cells(c.yAfter));
    }
}

// Births over mystery pieces. A line piece goes to a normal piece of the run and the mystery
// converts where it stood; with no normal piece in the runs there is no line piece at all. An X piece
// takes the junction's piece slot after the conversion: it replaces a converted piece, and stands on
// converted snow or under a converted cage, which stay.
TEST_F(MysteryTest, SpecialPiecesBornOnAMysteryCell) {
    struct Case {
        const char* name;
        const char* picture;  // rows 3..0
        Point offered;
        int weight;                     // the one case drawn
        std::vector<std::string> rows;  // rows 3..0 after the match
    } cases[] = {
        {"a four with a mystery offered: the line goes to a normal piece",
         "g b g b g b g b g\n"
         "b g b g b g b g b\n"
         "g b g b g b g b g\n"
         "M:r r r r b g b g b",
         {0, 0},
         1,
         {"g b g b g b g b g", "b g b g b g b g b", "g b g b g b g b g", "3:# #:r . . b g b g b"}},
        {"a four of mysteries: no line piece",
         "g b g b g b g b g\n"
         "b g b g b g b g b\n"
         "g b g b g b g b g\n"
         "M:r M:r M:r M:r b g b g b",
         {0, 0},
         10,
         {"g b g b g b g b g", "b g b g b g b g b", "g b g b g b g b g", "F1 F1 F1 F1 b g b g b"}},
        {"an X over a converted bomb",
         "g b M:r b g b g b g\n"
         "b g M:r g b g b g b\n"
         "g M:r M:r M:r g b g b g\n"
         "b g b g b g b g b",
         {2, 1},
         1,
         {"g b 3:# b g b g b g", "b g 3:# g b g b g b", "g 3:# 5:r 3:# g b g b g", "b g b g b g b g b"}},
        {"an X on converted snow",
         "g b M:r b g b g b g\n"
         "b g M:r g b g b g b\n"
         "g M:r M:r M:r g b g b g\n"
         "b g b g b g b g b",
         {2, 1},
         10,
         {"g b F1 b g b g b g", "b g F1 g b g b g b", "g F1 F15:r F1 g b g b g", "b g b g b g b g b"}},
        {"an X under a converted cage",
         "g b M:r b g b g b g\n"
         "b g M:r g b g b g b\n"
         "g M:r M:r M:r g b g b g\n"
         "b g b g b g b g b",
         {2, 1},
         9,
         {"g b W1. b g b g b g", "b g W1. g b g b g b", "g W1. W15:r W1. g b g b g", "b g b g b g b g b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(3, 3);
        LoadObstacles(c.picture);
        level->randomchangerConvertProbability = Only(c.weight);
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
        At(c.offered.x, c.offered.y).IsNeedMatchCheck(true);
        GM().matchPump->Next();
        Frames(60);
        for (int y = 3; y >= 0; --y) {
            std::string row = ObstacleRow(y);
            // Converted pieces take the bag's colours, one each; only their kind is checked.
            std::string want = c.rows[static_cast<size_t>(3 - y)];
            for (size_t at = want.find('#'); at != std::string::npos; at = want.find('#'))
                want.replace(at, 1, std::string(1, row[at]));
            EXPECT_EQ(row, want) << "row " << y;
        }
    }
}

// A dispenser set to mystery pieces releases one into the cell below it.
TEST_F(MysteryTest, ADispenserReleasesAMysteryPiece) {
    Seed(3, 3);
    level = support::ObstacleLevel(support::WithMark(support::kFullWithoutRun, {4, 7}, "."));
    (*level->boardDatas)[4].entityDatas = std::vector<Data::EntityData>{{0, 4, false, support::Param(1, 1)}};
    level->specialCreatorInfos =
        std::vector<Data::ImpressionInfo>{{true, 0, -1, 5, 1, static_cast<int>(PT::MYSTERY)}};
    GM().Reset(level);
    GM().State(SLF_GAMESTATE::PLAY);
    for (int i = 0; i < 600 && GM().dropPump->Next() == GM().dropPump.get(); ++i) Frames(1);
    EXPECT_EQ(ObstacleMark(4, 7).substr(0, 2), "M:");
    EXPECT_EQ(Mystery::TotalCount, 1);
}

}  // namespace
