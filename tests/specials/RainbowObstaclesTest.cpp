// The rainbow among the real obstacles: what the splash round its sweep reaches and what it leaves
// alone, and the glass and cage layers each pairing takes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/LayerFixture.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/TutorialHandler.h"

namespace {

using PT = PieceDefinition::PieceType;
using PanelType = PanelDefinition::PanelType;
using MISSION = PlayOverlayHandler::MISSION;

// Obstacle marks of these tests, after any layer prefix (tests/fixtures/README.md): "J" a jollyfish,
// "JJ" a two-layer jollyfish, "C" a sugar cookie, "~r" a colour icing of that colour, "%2r" a
// burst-cake plate of that strength and colour (four of them in a square make one cake).
struct PieceMark {
    const char* mark;
    PT type;
};
constexpr PieceMark kPieceMarks[] = {{"J", PT::JOLLYFISH}, {"JJ", PT::JOLLYFISH_2}, {"C", PT::SUGAR_COOKIE}};

// Rows 0 and 1 of the first six columns as given. Behind a wall of holes, which no piece slides
// into, columns 7 and 8 keep a move on the board, so no shuffle follows the rainbow.
std::string Rows(const std::string& row0, const std::string& row1 = ". . . . . .") {
    return ". . . . . . # g y\n" + row1 + " # o g\n" + row0 + " # y g\n";
}

class RainbowObstaclesTest : public support::LayerTest {
  protected:
    RainbowObstaclesTest() {
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(5);
        engine::UniformRandom::Seed(11);
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
    }
    ~RainbowObstaclesTest() override { LSCommon::LSTool::UseSeed(false); }

    // The picture with its obstacles, in play with open goals of glass and cages, no refill; settled.
    void Ready(const std::string& picture) {
        std::vector<std::string> marks;
        std::istringstream in(picture);
        for (std::string mark; in >> mark;) marks.push_back(mark);
        const int rows = static_cast<int>(marks.size() / 9);
        struct Placed {
            Point at;
            std::string mark;
        };
        std::vector<Placed> placed;
        std::string plain;
        for (size_t k = 0; k < marks.size(); ++k) {
            std::string& mark = marks[k];
            size_t prefix = 0;
            while (mark.size() > prefix + 2 && std::string("GWI").find(mark[prefix]) != std::string::npos &&
                   std::isdigit(static_cast<unsigned char>(mark[prefix + 1])))
                prefix += 2;
            const std::string body = mark.substr(prefix);
            const bool obstacle = body[0] == '~' || body[0] == '%' ||
                                  std::any_of(std::begin(kPieceMarks), std::end(kPieceMarks),
                                              [&](const PieceMark& p) { return body == p.mark; });
            if (obstacle) {
                const int i = static_cast<int>(k);
                placed.push_back({{i % 9, rows - 1 - i / 9}, body});
                mark = mark.substr(0, prefix) + ".";
            }
            plain += mark + ((k + 1) % 9 ? " " : "\n");
        }
        LoadLayers(plain);
        Point corner{9, 9};
        for (const Placed& p : placed)
            if (p.mark[0] == '%') corner = {std::min(corner.x, p.at.x), std::min(corner.y, p.at.y)};
        for (const Placed& p : placed) Place(p.at, p.mark, corner);

        level->allowedMoves = 10;
        Goals({Goal(MISSION::ELIMINATE_GLASS, 50), Goal(MISSION::ELIMINATE_CHAIN, 9)});
        GM().tutorialHandler = engine::Ref<TutorialHandler>(tutorial);
        tutorial->NextTutorial();
        items->SetSelectedItem(GAME_ITEM::NONE);
        level->defaultSpawnColumn = std::vector<int>{};
        Play();
        ASSERT_TRUE(RunUntilIdle());
    }
    void Place(Point at, const std::string& mark, Point cakeCorner) {
        Board& bd = At(at.x, at.y);
        for (const PieceMark& p : kPieceMarks)
            if (mark == p.mark) {
                PieceDefinition* kind = GM().GetPieceDefinition(p.type);
                ASSERT_NE(kind, nullptr) << mark;
                bd.ResetPiece(kind, kind->GetColorIndex());
                return;
            }
        const int color = support::ColorValue(mark.back()) - 1;
        if (mark[0] == '~') {
            bd.ResetPanel(GM().GetPanelDefinition(PanelType::COLOR_ICING), 0, {}, color);
            return;
        }
        // The cake's plates in the order of its indices: LB, RB, LU, RU.
        static constexpr const char* kCorners[2][2] = {{"LB", "RB"}, {"LU", "RU"}};
        const int c = cakeCorner.x + 9 * cakeCorner.y;
        const std::string info = std::string("{\"t\":\"") +
                                 kCorners[at.y - cakeCorner.y][at.x - cakeCorner.x] + "\",\"gi\":[" +
                                 std::to_string(c) + "," + std::to_string(c + 1) + "," +
                                 std::to_string(c + 9) + "," + std::to_string(c + 10) + "]}";
        PanelDefinition* cake = GM().GetPanelDefinition(PanelType::BURST_CAKE);
        bd.ResetPanel(cake, mark[1] - '1', cake->ConvertToPanelInfo(info), color);
    }
    // The cell in the notation above, its layer prefixes first.
    std::string Cell(int x, int y) {
        Board& bd = At(x, y);
        const std::string layers = LayerMark(x, y);
        const std::string prefix = layers.substr(0, layers.size() - Mark(x, y).size());
        const char letter =
            support::kColorLetters[static_cast<size_t>(std::clamp(bd.Panel()->ColorIndex(), 0, 5))];
        switch (bd.PND()->panelType) {
            case PanelType::COLOR_ICING:
                return prefix + "~" + letter;
            case PanelType::BURST_CAKE:
                return prefix + "%" + std::to_string(bd.Panel()->Durability() + 1) + letter;
            default:
                break;
        }
        if (bd.IsFilled())
            for (const PieceMark& p : kPieceMarks)
                if (bd.PD()->pieceType == p.type) return prefix + p.mark;
        return layers;
    }
    std::string Row0() {
        std::string out;
        for (int x = 0; x < 6; ++x) out += (x ? " " : "") + Cell(x, 0);
        return out;
    }

    TutorialHandler* tutorial = nullptr;
};

// Rainbow + plain piece: the sweep takes the blues at (1,0) (the partner) and (3,0), and the splash
// round them and the rainbow's cell reaches (4,0) in blue.
TEST_F(RainbowObstaclesTest, TheSplashSkipsCagesJollyfishAndPlatesOfAnotherColour) {
    struct Case {
        const char* name;
        const char* mark;  // at (4,0); a plate stands for a cake on (4,0)..(5,1)
        const char* after;
    } cases[] = {
        {"a jollyfish", "J", "J"},
        {"a two-layer jollyfish", "JJ", "JJ"},
        {"a sugar cookie breaks into a piece of the splash's colour", "C", "b"},
        {"a caged sugar cookie", "W1C", "W1C"},
        {"an icing of the swept colour wears away", "~b", "."},
        {"an icing of another colour", "~r", "~r"},
        {"a plate of the swept colour wears", "%2b", "%1b"},
        {"a plate of another colour", "%2r", "%2r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plate = c.mark[0] == '%' ? c.mark : ".";
        Ready(Rows("S:r b . b " + std::string(c.mark) + " " + plate, ". . . . " + plate + " " + plate));
        GM().DragFromHere({0, 0}, {1, 0});
        ASSERT_TRUE(RunUntilIdle(900));
        EXPECT_EQ(Row0(), ". . . . " + std::string(c.after) + " " + (plate == "." ? "." : plate));
    }
}

// Each pairing dragged from the rainbow at (0,0) onto its partner at (1,0). Rainbow + plain cracks
// the glass under the rainbow's cell itself; its sweep hits crack the glass of the swept cells, or
// take one cage layer where there is one. Rainbow + line and + bomb crack the glass under both
// cells at once; their conversion takes one cage layer of each converted piece, the chain destroy
// one glass and one more cage layer under each collected piece and destroys it even in a cage left
// standing. Rainbow + X cracks nothing of its own before its chain; each rainbow X then hits its own
// cell. The goal counts the cages broken.
TEST_F(RainbowObstaclesTest, GlassAndCagesUnderEachPairing) {
    struct Case {
        const char* name;
        const char* row0;
        const char* after;
        int cagesBroken;
    } cases[] = {
        {"plain", "G2S:r G2r W2G1r . W1G1r G2r", "G1. G1. W1G1r . G1r G1.", 1},
        // The vertical line clears its column only.
        {"line", "G2S:r G3V:r . . . .", "G1. G1. . . . .", 0},
        // The rainbow bomb in (1,0) hits the emptied rainbow's cell as well.
        {"bomb", "G3S:r G3B:r . W2G2r . W3r", "G1. G1. . G1. . W1.", 1},
        {"X", "G2S:r G3X:r . W2G2r W1G2r .", "G2. G1. . G1. . .", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready(Rows(c.row0));
        GM().DragFromHere({0, 0}, {1, 0});
        ASSERT_TRUE(RunUntilIdle(1200));
        EXPECT_EQ(Row0(), c.after);
        EXPECT_EQ(Remain("ELIMINATE_CHAIN"), 9 - c.cagesBroken);
    }
}

}  // namespace
