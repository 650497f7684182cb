// The jam jar, the cookie cutter and the colour changer in play: what a jar draws in and how it
// bursts, what a cutter cuts and leaves, what a colour changer recolours and how often, and what
// each scores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/PanelDefinition.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/CookieCutterPanel.h"
#include "obstacles/JamJarPanel.h"
#include "obstacles/LayerFixture.h"

namespace {

using PT = PanelDefinition::PanelType;
using PieceType = PieceDefinition::PieceType;

class JamJarTest : public support::LayerTest {
  public:
    static constexpr int kRed = 0;
    static constexpr int kGreen = 2;

    // Builds the picture with the kind's panel (strength, colour) on the listed cells; the steps
    // learn the new panels as at a level's start.
    void Setup(std::string_view picture, PT type, std::vector<Point> at, int strength = 1, int color = kRed) {
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::Seed(7);
        LoadLayers(picture);
        KeepPlaying();
        level->defaultSpawnColumn = std::vector<int>{};
        for (Point p : at) {
            Board& bd = At(p.x, p.y);
            bd.RemovePiece();
            bd.ResetPanel(GM().GetPanelDefinition(type), strength - 1, {}, color);
        }
        GM().jamJarPump->ResetPump();
        GM().cookieCutterPump->ResetPump();
        GM().colorChangerPump->ResetPump();
    }
    // The panel's row is obstruction round column 4, so nothing slides off the piece above it; the
    // row above the panel (row 0 for a panel in the top row) keeps a move open at its left.
    static std::string Picture(int row, const std::string& above,
                               std::vector<std::pair<Point, std::string>> more = {}) {
        std::vector<std::vector<std::string>> grid(9, std::vector<std::string>(9, "."));
        for (int x = 0; x < 9; ++x) grid[row][x] = x == 4 ? "." : "_";
        if (row < 8) grid[row + 1][4] = above;
        const int open = row < 8 ? row + 1 : 0;
        const char* move[] = {"y", "y", "b", "y"};
        for (int x = 0; x < 4; ++x) grid[open][x] = move[x];
        for (auto& [p, mark] : more) grid[p.y][p.x] = mark;
        std::string out;
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) out += (x ? " " : "") + grid[y][x];
            out += "\n";
        }
        return out;
    }
    PT Kind(Point p) { return At(p.x, p.y).PND()->panelType; }
    JamJar* Jar(Point p) { return JamJarPump::JarOf(&At(p.x, p.y)); }
    // The settled board takes another pass of the chain.
    void Kick(Point p) { At(p.x, p.y).IsNeedMatchCheck(true); }
};

// Three red pieces drawn in, one a pass, fill the jar; it bursts, hits every matchable red piece
// and leaves basic floor. Pieces of another colour stay.
TEST_F(JamJarTest, AJarFillsWithThreeDrawsAndBurstsOnItsColour) {
    Setup(Picture(0, "r", {{{4, 2}, "r"}, {{5, 1}, "g"}, {{6, 1}, "g"}, {{7, 1}, "r"}, {{8, 1}, "r"}}),
          PT::JAMJAR, {{4, 0}});
    const int64_t before = GM().Score();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_NE(Jar({4, 0}), nullptr);
    EXPECT_EQ(Jar({4, 0})->Durability(), 1);
    EXPECT_EQ(Mark(4, 1), ".");

    At(4, 1).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
    Kick({4, 1});
    ASSERT_TRUE(RunUntilIdle(900));
    EXPECT_EQ(Kind({4, 0}), PT::BASIC);
    // The reds are gone, the greens stay, and a yellow slides down into the jar's old cell.
    EXPECT_EQ(Row(1), "y y b . . g g . .");
    EXPECT_EQ(Row(0), "_ _ _ _ y _ _ _ _");
    // Each piece drawn in and each piece the burst hits scores as a power's hit (30); the jar none.
    EXPECT_EQ(GM().Score() - before, 5 * 30);
    EXPECT_TRUE(GM().jamJarPump->jamjars.empty());
    EXPECT_FALSE(GM().jamJarPump->exploded);
}

// Only a settled, uncaged normal piece of the jar's colour is drawn in; a cage keeps its piece and
// the jar counts nothing. A jar in the top row has nothing above it.
TEST_F(JamJarTest, OnlyASettledUncagedNormalPieceOfItsColourIsDrawnIn) {
    struct Case {
        const char* name;
        const char* above;
        int jarRow;
        int capacity;
        std::string afterAbove;
    } cases[] = {
        {"red normal", "r", 0, 2, "."},
        {"green normal", "g", 0, 3, "g"},
        {"red line piece", "H:r", 0, 3, "1:r"},
        {"caged red", "W1r", 0, 3, "W1r"},
        {"top row", "r", 8, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup(Picture(c.jarRow, c.above), PT::JAMJAR, {{4, c.jarRow}});
        Play();
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_NE(Jar({4, c.jarRow}), nullptr);
        EXPECT_EQ(Jar({4, c.jarRow})->Durability(), c.capacity);
        if (!c.afterAbove.empty()) {
            EXPECT_EQ(LayerMark(4, c.jarRow + 1), c.afterAbove);
        }
    }
}

// Two jars under suitable pieces draw in the same pass, and the step hands over to the drop step.
// While a cell is not settled the step waits and draws nothing.
TEST_F(JamJarTest, JarsDrawTogetherAndWaitForASettledBoard) {
    Setup(". r . r . . . . .", PT::JAMJAR, {{1, 0}, {3, 0}});
    // The pieces sit above: row 1.
    At(1, 1).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
    At(3, 1).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
    JamJarPump& step = *GM().jamJarPump;
    At(7, 7).State(Board::STATE::DROP);
    EXPECT_EQ(step.Next(), &step);
    EXPECT_EQ(Jar({1, 0})->Durability(), 3);
    At(7, 7).State(Board::STATE::STABLE);
    EXPECT_EQ(step.Next(), GM().dropPump.get());
    EXPECT_EQ(Jar({1, 0})->Durability(), 2);
    EXPECT_EQ(Jar({3, 0})->Durability(), 2);
}

// A burst still playing when the level is left does nothing more: no hits on the next board, and
// the step starts clear.
TEST_F(JamJarTest, ABurstStopsWithItsLevel) {
    Setup(". . . . . . . . r", PT::JAMJAR, {{4, 0}});
    Jar({4, 0})->Durability(0);
    JamJarPump& step = *GM().jamJarPump;
    EXPECT_EQ(step.Next(), &step);
    EXPECT_TRUE(step.exploded);
    Frames(20);
    // What a level's reset or the end of the play scene does first.
    GameManager::NextLevelGeneration();
    Setup(". . . . . . . . r", PT::BASIC, {});
    EXPECT_FALSE(step.exploded);
    Frames(120);
    EXPECT_EQ(Mark(8, 0), "r");
    EXPECT_EQ(Kind({4, 0}), PT::BASIC);

    // A jar whose cell turns into another panel while it bursts still lets the step go on.
    Setup(". . . . . . . . .", PT::JAMJAR, {{4, 0}});
    Jar({4, 0})->Durability(0);
    EXPECT_EQ(step.Next(), &step);
    At(4, 0).ResetPanel(GM().GetPanelDefinition(PT::COOKIE_CUTTER), 0, {}, kRed);
    Frames(90);
    EXPECT_FALSE(step.exploded);
    EXPECT_EQ(Kind({4, 0}), PT::COOKIE_CUTTER);
}

// A cutter under a settled normal piece of its colour cuts it and takes a line piece of its colour
// on its own cell: vertical when the seeded draw of Rand(0, 10) is 6 or less. Strength 1 leaves
// basic floor; strength 2 keeps the cutter, which never fires again.
TEST_F(JamJarTest, ACutterCutsOncePerLevelAndLeavesALinePiece) {
    // Seeds whose first draw is low and high.
    int low = -1, high = -1;
    for (int seed = 1; seed < 200 && (low < 0 || high < 0); ++seed) {
        LSCommon::LSTool::Seed(seed);
        (LSCommon::LSTool::Rand(0, 10) <= 6 ? low : high) = seed;
    }
    ASSERT_GE(low, 0);
    ASSERT_GE(high, 0);
    struct Case {
        const char* name;
        int seed;
        int strength;
        PT after;
        std::string line;
    } cases[] = {
        {"strength 1, low draw", low, 1, PT::BASIC, "2:r"},
        {"strength 1, high draw", high, 1, PT::BASIC, "1:r"},
        {"strength 2, low draw", low, 2, PT::COOKIE_CUTTER, "2:r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup(Picture(0, "r"), PT::COOKIE_CUTTER, {{4, 0}}, c.strength);
        LSCommon::LSTool::Seed(c.seed);
        const int64_t before = GM().Score();
        GM().cookieCutterPump->Next();
        Play();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Kind({4, 0}), c.after);
        EXPECT_EQ(Mark(4, 0), c.line);
        EXPECT_EQ(Mark(4, 1), ".");
        // The cut piece's power score and the cutter's 100.
        EXPECT_EQ(GM().Score() - before, 130);
        EXPECT_TRUE(GM().cookieCutterPump->cookieCutters.empty());
        if (c.strength == 2) {
            EXPECT_EQ(At(4, 0).Panel()->Durability(), 0);
            // Fired once: a red piece above it now stays.
            At(4, 1).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
            Kick({4, 1});
            ASSERT_TRUE(RunUntilIdle());
            EXPECT_EQ(Mark(4, 1), "r");
            EXPECT_EQ(Mark(4, 0), c.line);
        }
    }
}

// A cutter fires only under a settled, uncaged normal piece of its colour, and never in the top row.
TEST_F(JamJarTest, ACutterIgnoresWhatItCannotCut) {
    struct Case {
        const char* name;
        const char* above;
        int row;
        const char* afterAbove;
    } cases[] = {
        {"green normal", "g", 0, "g"},  {"red line piece", "V:r", 0, "2:r"},
        {"caged red", "W1r", 0, "W1r"}, {"nothing", ".", 0, "."},
        {"top row", "r", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup(Picture(c.row, c.above), PT::COOKIE_CUTTER, {{4, c.row}});
        Play();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Kind({4, c.row}), PT::COOKIE_CUTTER);
        EXPECT_EQ(Mark(4, c.row), ".");
        EXPECT_EQ(GM().cookieCutterPump->cookieCutters.size(), 1u);
        if (c.row < 8) {
            EXPECT_EQ(LayerMark(4, c.row + 1), c.afterAbove);
        }
    }
}

// Hits, splashes and powers leave jars, cutters and colour changers as they are; a hit on a colour
// changer's cell reaches its piece.
TEST_F(JamJarTest, HitsNeverWearTheThreePanels) {
    struct Case {
        const char* name;
        PT type;
        std::string pieceAfter;
    } cases[] = {
        {"jam jar", PT::JAMJAR, "."},
        {"cookie cutter", PT::COOKIE_CUTTER, "."},
        {"colour changer", PT::COLOR_CHANGER, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup("H:g . . . . . . . .", c.type, {{4, 0}});
        if (c.type == PT::COLOR_CHANGER)
            At(4, 0).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
        const int64_t before = GM().Score();
        At(0, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Frames(120);
        EXPECT_EQ(Kind({4, 0}), c.type);
        EXPECT_EQ(Mark(4, 0), c.pieceAfter);
        if (JamJar* jar = Jar({4, 0})) {
            EXPECT_EQ(jar->Durability(), 3);
        }
        // The line piece's 60 and, on the colour changer, its piece's 30.
        EXPECT_EQ(GM().Score() - before, c.type == PT::COLOR_CHANGER ? 90 : 60);
    }
}

// Pieces on colour changers take a bag colour once per move, also when the move cascades, and never
// after a cascade without a move. A one-colour bag gives the old colour back; a piece whose colour
// is below 0 is passed over.
TEST_F(JamJarTest, ColourChangersActOncePerMove) {
    // A move stays open at (3,0)-(4,0) after the first move's cascade, so no shuffle recolours.
    Setup(R"(
        g b . . . . . . .
        b g g y p y y . .
    )",
          PT::COLOR_CHANGER, {{7, 0}, {8, 0}});
    // One colour in the bag: the new colour can only be red.
    level->hardProbability = std::vector<int>{1, 0, 0, 0, 0, 0};
    GM().GetColorIndices();
    At(7, 0).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), 4);
    At(8, 0).ResetPiece(GM().GetPieceDefinition(PieceType::NORMAL), kRed);
    At(8, 0).ChangeColorOnlyData(-1);
    Play();
    int passes = 0;
    GamePump* was = nullptr;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (GM().pump == GM().colorChangerPump.get() && was != GM().pump) ++passes;
            was = GM().pump;
        }
    };
    run(120);
    EXPECT_EQ(passes, 0) << "settling without a move";
    // The swap makes a green run in row 0; nothing refills, so the cascade ends on its own.
    Move({0, 1}, {0, 0});
    run(300);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(Mark(7, 0), "r");
    EXPECT_EQ(At(8, 0).ColorIndex(), -1);
    EXPECT_TRUE(GM().IsAllBoardStable());
    Move({7, 0}, {7, 1});
    Move({7, 1}, {7, 0});
    run(300);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(Mark(7, 0), "r");
}

// A jar or cutter whose colour no sprite list has is reported and shows nothing; the jar still
// bursts (on no piece) and turns to floor.
TEST_F(JamJarTest, AColourPastTheSpritesShowsNothing) {
    Setup(". . . . . . . . r", PT::JAMJAR, {{4, 0}}, 1, 9);
    ASSERT_NE(Jar({4, 0}), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("JamJar.ChangePanelInfo_:_colour_9_has_no_sprite."));
    EXPECT_FALSE(Jar({4, 0})->jewelCase.get_if()->gameObject().activeSelf());
    Jar({4, 0})->Durability(0);
    JamJarPump& step = *GM().jamJarPump;
    EXPECT_EQ(step.Next(), &step);
    Frames(90);
    EXPECT_FALSE(step.exploded);
    EXPECT_EQ(Kind({4, 0}), PT::BASIC);
    EXPECT_EQ(Mark(8, 0), "r");

    Setup(". . . . . . . . r", PT::COOKIE_CUTTER, {{4, 0}}, 1, 9);
    EXPECT_TRUE(Log().ContainsSubstring("Out_of_ColorIndex_Range!"));
    auto* cutter = dynamic_cast<CookieCutter*>(At(4, 0).Panel()->GetPanel());
    ASSERT_NE(cutter, nullptr);
    ASSERT_EQ(cutter->sprites.size(), 6u);
    for (auto& sr : cutter->sprites) EXPECT_FALSE(sr.get_if()->gameObject().activeSelf());
}

}  // namespace
