// The drop step: gravity cell by cell, diagonal fills, column entries and creators, presets, the
// fall speed and the landing bounce, views given back mid-fall, and refills that replay.
#include "board/GamePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PanelDefinition.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/TweenManager.h"
#include "modules/LSTool.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

// Runs the drop step by hand, one frame and one pass at a time, so a test can look at the board
// between two passes. Most tests start from a full board without matches and punch holes into it,
// which leaves gravity as the only thing that moves pieces.
class DropPumpTest : public BoardTest {
  protected:
    // The flag is static and keeps its value from one test to the next, so each test starts from
    // the same side.
    DropPumpTest() { Board::tryRightFirst = false; }

    using Marks = std::vector<std::pair<Point, std::string>>;
    // A full board without a run (colours step by one along a row and by two up a column), with
    // the given cells replaced by marks.
    void LoadFullWith(const Marks& marks) {
        // Indexed row first, with row 0 at the bottom, the other way round from Point's column and
        // row.
        std::string grid[9][9];
        // Colour index (x + 2 * y) % 6: cell (4,4) has 0, its right neighbour 1 and its upper
        // neighbour 2, so touching cells in a row or column differ.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                grid[y][x] = std::string(1, support::kColorLetters[static_cast<size_t>((x + 2 * y) % 6)]);
        // Marks are applied in order, so when a cell is listed twice the later mark wins.
        for (const auto& [pt, mark] : marks) grid[pt.y][pt.x] = mark;
        std::string picture;
        // Load reads the top row first, hence the countdown.
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) picture += grid[y][x] + " ";
            picture += "\n";
        }
        Load(picture);
    }

    // One frame, then one pass of the drop step, as the step routine would run it.
    GamePump* Pass() {
        // The frame comes first so that running falls advance before the step looks at the board.
        // The return value is the pump to run next, which is the drop pump itself as long as it
        // has work.
        Frames(1);
        return GM().dropPump->Next();
    }
    // Passes until the step hands over; the number of passes, or -1 when it never does.
    int Settle(int maxPasses = 600) {
        // Counting starts at 1, so any success is above 0 and callers can test for that alone.
        for (int i = 1; i <= maxPasses; ++i)
            if (Pass() != GM().dropPump.get()) return i;
        return -1;
    }
    // Finds a piece by its address and so follows the same layer as it changes cells. Gives -1
    // when no cell holds it.
    int RowOf(const GamePiece* gp) {
        for (Board* bd : GM().Boards())
            if (bd->Piece() == gp) return bd->Y();
        return -1;
    }
    bool AllStable() { return GM().IsAllBoardStable(); }
};

TEST_F(DropPumpTest, AColumnWithAGapFallsOneCellAPassAndItsEntrySpawns) {
    LoadFullWith({{{4, 0}, "."}, {{4, 1}, "."}, {{4, 2}, "."}});
    // The six pieces from row 3 upwards, kept by address to prove later that they moved and were
    // not replaced.
    std::vector<GamePiece*> above;
    for (int y = 3; y < 9; ++y) above.push_back(At(4, y).Piece());

    Pass();
    // Each piece above the gap went down one cell and the entry got a new piece; rows 0 and 1 wait.
    EXPECT_FALSE(At(4, 0).IsFilled());
    EXPECT_FALSE(At(4, 1).IsFilled());
    // Piece i started in row 3 + i and is now in row 2 + i.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(4, 2 + i).Piece(), above[static_cast<size_t>(i)]) << i;
    ASSERT_TRUE(At(4, 8).IsFilled());
    GamePiece* spawned = At(4, 8).Piece();
    EXPECT_EQ(std::find(above.begin(), above.end(), spawned), above.end()) << "a new layer";
    // The new piece starts one cell above the entry and falls into it like the others, so its view
    // is still up there right after the pass.
    EXPECT_NEAR(spawned->Position().y, At(4, 8).Position().y + CellSize(), 1e-4f);
    // The cell already owns its piece while the view is on the way. It counts as waiting until the
    // landing, which keeps it from being used too early.
    for (int y = 2; y < 9; ++y) EXPECT_EQ(At(4, y).State(), Board::STATE::WAIT_DESTROY) << y;

    // No piece ever moves more than one cell in a pass, and the column fills up.
    std::map<GamePiece*, int> rows;
    // Seven pieces are followed, the six old ones and the first spawn. Later spawns are not added.
    for (int y = 0; y < 9; ++y)
        if (At(4, y).IsFilled()) rows[At(4, y).Piece()] = y;
    int passes = 0;
    // Ends when the match pump takes over; the limit of 600 keeps a board that never settles from
    // hanging the test.
    for (GamePump* next = nullptr; next != GM().matchPump.get() && passes < 600; ++passes) {
        next = Pass();
        for (auto& [gp, row] : rows) {
            const int now = RowOf(gp);
            EXPECT_TRUE(now == row || now == row - 1) << row << " -> " << now;
            row = now;
        }
    }
    ASSERT_LT(passes, 600);
    // The gap was three cells deep, so the three lowest old pieces end up in rows 0 to 2 in their
    // old order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(4, i).Piece(), above[static_cast<size_t>(i)]) << i;
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(At(4, y).IsFilled()) << y;
    EXPECT_TRUE(AllStable());
    for (Board* bd : GM().Boards()) EXPECT_FALSE(bd->IsNeedDropCheck());
}

TEST_F(DropPumpTest, ACellBelowAnEmptyCellWaitingForADestroyWaitsInsteadOfTakingADiagonal) {
    LoadFullWith({{{4, 0}, "."}, {{4, 1}, "."}});
    // An empty cell with a pending destroy cannot be filled yet, but pieces will come through it
    // later.
    At(4, 1).UnstableCount(1);
    GamePiece* left = At(3, 1).Piece();
    GamePiece* right = At(5, 1).Piece();
    // The step must keep itself running while it waits. Handing over here would leave the column
    // with holes.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Pass(), GM().dropPump.get());
    EXPECT_FALSE(At(4, 0).IsFilled());
    EXPECT_EQ(At(3, 1).Piece(), left);
    EXPECT_EQ(At(5, 1).Piece(), right);

    // Noted before the count is cleared. This piece then falls two cells, from row 2 to row 0, and
    // the side pieces stay in place.
    GamePiece* fromAbove = At(4, 2).Piece();
    At(4, 1).UnstableCount(0);
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(At(4, 0).Piece(), fromAbove);
    EXPECT_EQ(At(3, 1).Piece(), left);
    EXPECT_EQ(At(5, 1).Piece(), right);
}

TEST_F(DropPumpTest, CellsUnderABlockedColumnTakeDiagonalsFromAlternatingSides) {
    struct Case {
        const char* name;
        std::vector<Point> blocked;
        std::vector<Point> empty;
        bool rightFirst;
        // Each empty cell and the cell its piece came from.
        std::vector<std::pair<Point, Point>> sources;
    };
    // Side by side, each empty cell has just one open diagonal, as the other one is blocked by the
    // neighbouring obstruction. Apart, both are open: starting left, (1,0) takes (0,1) and the
    // flag flips, so (6,0) takes (7,1) from the right. Starting right gives the mirrored choice.
    const std::vector<Case> cases = {
        {"side by side", {{3, 1}, {4, 1}}, {{3, 0}, {4, 0}}, false, {{{3, 0}, {2, 1}}, {{4, 0}, {5, 1}}}},
        {"apart, left first",
         {{1, 1}, {6, 1}},
         {{1, 0}, {6, 0}},
         false,
         {{{1, 0}, {0, 1}}, {{6, 0}, {7, 1}}}},
        {"apart, right first",
         {{1, 1}, {6, 1}},
         {{1, 0}, {6, 0}},
         true,
         {{{1, 0}, {2, 1}}, {{6, 0}, {5, 1}}}},
    };
    for (const Case& c : cases) {
        Marks marks;
        for (Point pt : c.blocked) marks.push_back({pt, "_"});
        for (Point pt : c.empty) marks.push_back({pt, "."});
        LoadFullWith(marks);
        std::vector<GamePiece*> before;
        // The sources are read before the pass, because afterwards these cells may hold other
        // pieces.
        for (const auto& [cell, source] : c.sources) before.push_back(At(source.x, source.y).Piece());
        // Set for each case, since the static flag carries over from the case before.
        Board::tryRightFirst = c.rightFirst;
        Pass();
        for (size_t i = 0; i < c.sources.size(); ++i) {
            const auto& [cell, source] = c.sources[i];
            EXPECT_EQ(At(cell.x, cell.y).Piece(), before[i]) << c.name << " " << cell.ToString();
        }
        EXPECT_EQ(Board::tryRightFirst, c.rightFirst) << c.name << ": two look-ups flip it twice";
        ASSERT_GT(Settle(), 0) << c.name;
    }
}

TEST_F(DropPumpTest, ABlockedCellStaysEmptyWhileItsDiagonalsHaveHolesBelowThem) {
    LoadFullWith({{{4, 1}, "_"}, {{3, 0}, "."}, {{4, 0}, "."}, {{5, 0}, "."}});
    GamePiece* left = At(3, 1).Piece();
    GamePiece* right = At(5, 1).Piece();
    // The pieces at (3,1) and (5,1) have room straight below them, and that goes before a diagonal
    // move into (4,0).
    Pass();
    EXPECT_FALSE(At(4, 0).IsFilled());
    EXPECT_EQ(At(3, 0).Piece(), left);
    EXPECT_EQ(At(5, 0).Piece(), right);
    // Once the columns beside it are full again it takes a diagonal piece.
    ASSERT_GT(Settle(), 0);
    EXPECT_TRUE(At(4, 0).IsFilled());
}

TEST_F(DropPumpTest, SpawnColumnsFollowTheLevelsList) {
    struct Case {
        const char* name;
        std::optional<std::vector<int>> columns;
        bool creator;                // a creator floor at (4, 8)
        std::vector<Point> spawned;  // in board order: row by row from the bottom
        size_t listed;
    };
    // A missing list opens all nine columns, whereas an empty list opens none. A creator adds the
    // cell below itself as an entry, and its own cell stops being one: with no list that is 9 - 1
    // + 1 = 9.
    const std::vector<Case> cases = {
        {"absent",
         std::nullopt,
         false,
         {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}},
         9},
        {"two columns", std::vector<int>{2, 6}, false, {{2, 8}, {6, 8}}, 2},
        {"present and empty", std::vector<int>{}, false, {}, 0},
        {"present and empty, a creator", std::vector<int>{}, true, {{4, 7}}, 1},
        {"absent, a creator",
         std::nullopt,
         true,
         {{4, 7}, {0, 8}, {1, 8}, {2, 8}, {3, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}},
         9},
    };
    for (const Case& c : cases) {
        Load(". . . . . . . . .");
        // The columns and the creator are set after Load, so ResetPump has to run again below to
        // collect the entries anew.
        level->defaultSpawnColumn = c.columns;
        if (c.creator)
            At(4, 8).CreatePanel(GM().GetPanelDefinition(PanelDefinition::PanelType::CREATOR),
                                 support::Param(1, 0));
        // Drops messages from loading, so that the check below sees only what ResetPump writes.
        Log().Clear();
        GM().dropPump->ResetPump();
        EXPECT_EQ(GM().dropPump->spawnableTopBoards.size(), c.listed) << c.name;
        EXPECT_EQ(Log().ContainsSubstring("[ASSERT]_LevelNumber_:_1_spawnableTopBoards_count_error"),
                  c.listed == 0)
            << c.name;
        // A single pass is enough: each entry spawns once, and nothing has had time to fall
        // further.
        Pass();
        std::vector<Point> filled;
        for (Board* bd : GM().Boards())
            if (bd->IsFilled()) filled.push_back(bd->PT());
        // Boards are visited from the bottom row up, which is why (4,7) under the creator comes
        // before the entries of row 8.
        EXPECT_EQ(filled, c.spawned) << c.name;
        if (c.creator) {
            EXPECT_FALSE(At(4, 8).IsFilled()) << c.name;
        }
        // Gives the falls time to end before the next case loads. The result is not checked, as
        // not every case here has entries to fill the board.
        Settle();
    }
}

TEST_F(DropPumpTest, QueuedPresetsColourAColumnsFirstSpawns) {
    LoadFullWith({{{4, 0}, "."},
                  {{4, 1}, "."},
                  {{4, 2}, "."},
                  {{4, 3}, "."},
                  {{4, 4}, "."},
                  {{4, 5}, "."},
                  {{4, 6}, "."},
                  {{4, 7}, "."},
                  {{4, 8}, "."}});
    // Queue values are one above the colour index: 4 gives "b", which the colour change test in
    // BoardTest gets from index 3.
    GM().PrePieceList[4] = {4, 6};
    Pass();
    EXPECT_EQ(Mark(4, 8), "b");
    // A spawn takes its value from the front, so 6 is left for the next one.
    EXPECT_EQ(GM().PrePieceList[4], (std::deque<int>{6}));
    ASSERT_GT(Settle(), 0);
    // The first spawn falls furthest, so the queue colours the column from the bottom up. Once it
    // is empty, spawning goes on without it.
    EXPECT_EQ(Mark(4, 0), "b");
    EXPECT_EQ(Mark(4, 1), "o");
    EXPECT_TRUE(GM().PrePieceList[4].empty());
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(At(4, y).IsFilled()) << y;
}

TEST_F(DropPumpTest, ALandingBouncesByTheRatioOfACellAndSquashesOnlyWithJelly) {
    for (bool jelly : {false, true}) {
        // One missing cell gives a fall of one cell for the piece at (4,1), the shortest way to a
        // landing.
        LoadFullWith({{{4, 0}, "."}});
        GM().useJellyBounce = jelly;
        GamePiece* gp = At(4, 1).Piece();
        // The resting size, to which the scale is compared in each frame and has to return in the
        // end.
        const engine::Vector3 rest = gp->OrgScale();
        const float ground = At(4, 0).Position().y;
        Pass();
        ASSERT_EQ(At(4, 0).Piece(), gp);
        float highest = -1e9f;
        bool bounced = false;
        bool squashed = false;
        bool stretched = false;
        for (int i = 0; i < 40; ++i) {
            Pass();
            const engine::Vector3 scale = gp->Scale();
            // Wider than at rest counts as squashed, any other change as stretched. A landing with
            // jelly must show both, one without it neither.
            if (std::abs(scale.x - rest.x) > 1e-5f || std::abs(scale.y - rest.y) > 1e-5f) {
                (scale.x > rest.x ? squashed : stretched) = true;
            }
            // Only the time after the landing counts. During the fall the view is up to a cell
            // higher, and that would pass for a bounce.
            if (gp->State() == GamePiece::STATE::STABLE) {
                highest = std::max(highest, gp->Position().y - ground);
                bounced = bounced || gp->Position().y > ground + 1e-4f;
            }
        }
        const float raise = GM().bounceRatio * CellSize();
        EXPECT_TRUE(bounced) << jelly;
        // The height is sampled once per frame and can miss the exact peak, hence the tolerance of
        // 5 percent.
        EXPECT_NEAR(highest, raise, raise * 0.05f) << jelly;
        EXPECT_EQ(squashed, jelly);
        EXPECT_EQ(stretched, jelly);
        EXPECT_FLOAT_EQ(gp->Position().y, ground) << jelly;
        EXPECT_FLOAT_EQ(gp->Scale().x, rest.x) << jelly;
        EXPECT_FLOAT_EQ(gp->Scale().y, rest.y) << jelly;
        EXPECT_TRUE(AllStable());
    }
}

TEST_F(DropPumpTest, TheFallSpeedGrowsEveryLegUpToTheMaximumAndResetsOnLanding) {
    Marks marks;
    // Rows 0 to 7 are empty, so the piece in row 8 crosses eight cells, one leg each.
    for (int y = 0; y < 8; ++y) marks.push_back({{4, y}, "."});
    LoadFullWith(marks);
    // Low enough for the limit to be reached within this fall.
    GM().maxVelocity = 20;
    GamePiece* gp = At(4, 8).Piece();
    std::vector<float> legs;
    int row = 8;
    for (int i = 0; i < 600 && row > 0; ++i) {
        Pass();
        const int now = RowOf(gp);
        // The speed is read when the row changes, which gives one value per leg.
        if (now != row) legs.push_back(gp->Velocity());
        row = now;
    }
    // Each leg adds 2.5 until 17.5 + 2.5 = 20; from the fifth leg on the limit holds it there.
    const std::vector<float> expected = {12.5f, 15, 17.5f, 20, 20, 20, 20, 20};
    ASSERT_EQ(legs.size(), expected.size());
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_NEAR(legs[i], expected[i], 1e-3f) << i;
    ASSERT_GT(Settle(), 0);
    // After landing the piece is back at the start speed, so its next fall does not begin at full
    // speed.
    EXPECT_FLOAT_EQ(gp->Velocity(), GM().startVelocity);
    EXPECT_EQ(RowOf(gp), 0);
}

TEST_F(DropPumpTest, AViewGivenBackMidFallStillSettlesItsCell) {
    struct Case {
        const char* name;
        void (*release)(GameManager&, Board&);
    };
    // Four ways for a fall to end other than by landing in its own time. Each entry is a lambda
    // without captures, which is what lets it convert to the plain function pointer in Case.
    const std::vector<Case> cases = {
        {"fall killed",
         [](GameManager&, Board& bd) { engine::TweenManager::Kill(bd.Piece()->GO()->GetInstanceID()); }},
        {"fall completed",
         [](GameManager&, Board& bd) { engine::TweenManager::Complete(bd.Piece()->GO()->GetInstanceID()); }},
        {"piece removed", [](GameManager&, Board& bd) { bd.Piece()->Remove(); }},
        {"piece reset", [](GameManager& gm, Board& bd) { bd.ResetPiece(gm.GetPieceDefinition(0), 2); }},
    };
    for (const Case& c : cases) {
        LoadFullWith({{{4, 0}, "."}, {{4, 1}, "."}, {{4, 2}, "."}});
        Pass();
        // After one pass this cell holds the piece that came from row 5, and its view is still
        // moving.
        Board& falling = At(4, 4);
        ASSERT_EQ(falling.State(), Board::STATE::WAIT_DESTROY) << c.name;
        // Makes sure that a fall is running; without one the case would prove nothing. Tweens are
        // found by the instance ID of the view.
        ASSERT_TRUE(engine::TweenManager::IsTweening(falling.Piece()->GO()->GetInstanceID())) << c.name;
        c.release(GM(), falling);
        // Checked without a frame in between: the release itself must give back the count. A count
        // left at 1 would keep the cell waiting for good.
        EXPECT_EQ(falling.UnstableCount(), 0) << c.name;
        EXPECT_TRUE(falling.IsNeedMatchCheck()) << c.name;
        ASSERT_GT(Settle(), 0) << c.name;
        EXPECT_TRUE(AllStable()) << c.name;
        for (int y = 0; y < 9; ++y) EXPECT_TRUE(At(4, y).IsFilled()) << c.name << " " << y;
    }
}

TEST_F(DropPumpTest, AFallWithoutAViewIsReportedAndStillCompletes) {
    LoadFullWith({{{4, 0}, "."}});
    // The shared pointer keeps the piece alive while the cell lets go of it below.
    std::shared_ptr<GamePiece> gp = At(4, 1).PieceShared();
    // The view goes back first and the piece forgets it afterwards; the other way round there
    // would be no view left to hand over.
    GamePiece::RemovePiece(gp->GO());
    gp->GO(nullptr);
    At(4, 1).Piece(nullptr);
    At(4, 0).Piece(gp);
    // Builds by hand what a steal leaves behind: the piece in its new cell and one pending
    // arrival.
    At(4, 0).UnstableCount(1);
    At(4, 0).AfterStealPiece(false);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GamePiece.Drop_GO_is_null."));
    // With nothing to animate, the fall completes inside the call, so no frame is needed before
    // the checks.
    EXPECT_EQ(At(4, 0).State(), Board::STATE::STABLE);
    EXPECT_TRUE(At(4, 0).IsNeedMatchCheck());
    EXPECT_EQ(gp->State(), GamePiece::STATE::STABLE);
}

TEST_F(DropPumpTest, APieceMovedOutSinksOneCellAndGoesWithItsView) {
    LoadFullWith({});
    Board& bd = At(4, 4);
    // The cell drops its piece at once, so the test needs its own reference to watch the rest of
    // the move.
    std::shared_ptr<GamePiece> gp = bd.PieceShared();
    const engine::Vector3 start = gp->Position();
    const float z = gp->LocalPosition().z;
    // Kept apart because the piece loses its view at the end, and the last position is read from
    // it after that.
    engine::GameObject* view = gp->GO();
    bd.MoveOutPiece();
    // Portals come with their mechanism, so the cell is not one yet.
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Board.MoveOutPiece_:_Board_is_not_portal."));
    // The cell is free immediately, while the view is still sinking.
    EXPECT_EQ(bd.Piece(), nullptr);
    EXPECT_NEAR(gp->LocalPosition().z, z - 0.15f, 1e-5f);
    // Stops as soon as the piece has lost its view; 60 frames is the upper limit.
    for (int i = 0; i < 60 && gp->GO(); ++i) Frames(1);
    EXPECT_EQ(gp->GO(), nullptr);
    EXPECT_EQ(gp->PD(), nullptr);
    EXPECT_NEAR(view->transform().position().y, start.y - CellSize(), 1e-4f);
}

TEST_F(DropPumpTest, RefillsReplayTheSameForTheSameSeeds) {
    const char* picture = R"(
        . . . . . . . . .
        . . . . . . . . .
        r y g b p o r y g
        g b _ _ r y _ b p
        o r . . b p . r y
        b p o r y g b p o
        y g b . . . y g b
        p o r y g b p o r
        r y . . . . . y g
    )";
    auto run = [&] {
        // Two separate generators are in use, and both have to be seeded before the board is
        // loaded and filled.
        engine::UniformRandom::Seed(1234);
        LSCommon::LSTool::Seed(99);
        Load(picture);
        GM().dropPump->ResetPump();
        EXPECT_GT(Settle(), 0);
        std::string board;
        for (int y = 8; y >= 0; --y)
            for (int x = 0; x < 9; ++x) board += Mark(x, y) + " ";
        return board;
    };
    // A fresh manager, so nothing of the first run's board is left but the seeds.
    const std::string first = run();
    // The opposite of what the constructor set: a side left over from earlier must not show in the
    // second refill.
    Board::tryRightFirst = true;
    engine::GameObject::DestroyImmediate(&gm->gameObject());
    // The old manager is gone, so the fixture must not keep pointing at it.
    gm = nullptr;
    const std::string second = run();
    // Seeding is static state and would otherwise reach into later tests.
    LSCommon::LSTool::UseSeed(false);
    EXPECT_EQ(first, second);
    // Each mark is followed by a space, so an empty cell would show up as ". " in the text.
    EXPECT_EQ(first.find(". "), std::string::npos) << first;
}

TEST_F(DropPumpTest, APlayedLevelWithHolesSettlesIntoAFullBoard) {
    // Rows 1 and 4 to 8 empty under two obstructions and beside two holes.
    Marks marks = {{{2, 1}, "_"}, {{6, 1}, "_"}, {{0, 7}, "#"}, {{8, 7}, "#"}};
    // Obstructions and holes are skipped here, because an empty mark added later would overwrite
    // theirs in LoadFullWith.
    for (int x = 0; x < 9; ++x)
        for (int y : {1, 4, 5, 6, 7, 8})
            if (!(y == 1 && (x == 2 || x == 6)) && !(y == 7 && (x == 0 || x == 8)))
                marks.push_back({{x, y}, "."});
    LoadFullWith(marks);
    KeepPlaying();
    // This runs the whole game loop and not only the drop step. Matches may clear and refill cells
    // on the way, so the test checks that the board is full and not which pieces it holds.
    Play();
    ASSERT_TRUE(RunUntilIdle());
    // Only cells whose panel can hold a piece have to be filled; holes and obstructions are passed
    // over.
    for (Board* bd : GM().Boards())
        if (bd->Panel() && bd->Panel()->IsFillable()) {
            EXPECT_TRUE(bd->IsFilled()) << bd->PT().ToString();
        }
}

}  // namespace
