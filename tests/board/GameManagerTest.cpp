/*
 * Tests the board manager from its creation to a level in play. The first group sets up small
 * pictures or hand-edited level data and checks registration, cell size, placement and the
 * queries. The second plays a shipped level with seeded random sources, making the first possible
 * move each time, and checks that the board settles and that a replay repeats exactly. The third
 * reads the outline's triangles from the frame's draw list and compares them with the cells. Order
 * matters throughout: extra kinds are added before the manager is first used, and seeds are set
 * before the level is reset.
 */
#include "board/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "board/BasicPanel.h"
#include "board/EmptyPanel.h"
#include "board/LockedPanel.h"
#include "board/NormalPiece.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/RenderSystem.h"
#include "leveldata/DataBuilder.h"
#include "modules/LSTool.h"
#include "screens/Function.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class GameManagerTest : public BoardTest {};

// The numbers whose rule objects are real kinds, in the order given; the placeholders are left out.
template <typename Definition>
std::vector<int> RealKinds(const std::vector<int>& numbers, Definition* (GameManager::*find)(int) const,
                           const GameManager& gm) {
    std::vector<int> out;
    // The member pointer lets one function serve pieces and panels. rfind at position 0 matches
    // only a name that begins with Dummy, and the result of find is used unchecked, so every
    // number passed in has to be registered.
    for (int n : numbers)
        if ((gm.*find)(n)->TypeName().rfind("Dummy", 0) != 0) out.push_back(n);
    return out;
}

// Level `index` of the first theme of a shipped data set; none when the set has no such level.
std::shared_ptr<Data::Level> ShippedLevel(const std::string& set, size_t index) {
    // The data set is a generated binary file, read whole. The span below only views this string,
    // so the string has to stay alive until ReadRoot returns.
    const std::string bytes =
        support::ReadFile(std::filesystem::path(FLOE_GENERATED_ASSETS_DIR) / ("Data.Root." + set + ".bin"));
    auto root = DataBuilder::ReadRoot(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // A root that cannot be read, a set without themes and an index past the last level all give
    // null instead of an exception, and the tests assert on that.
    if (!root || !root->themes || root->themes->empty()) return nullptr;
    const auto& levels = (*root->themes)[0]->levels;
    if (!levels || index >= levels->size()) return nullptr;
    // The level is shared with the loaded data and not copied. The tests that play it hand
    // CopyForPlay's result to the manager.
    return (*levels)[index];
}

TEST_F(GameManagerTest, CreationStoresTheHandleAndRegistersTheSettingsInOrder) {
    GameManager& gm = GM();
    EXPECT_EQ(SLFUtils::GM(), &gm);
    // One entry per cell of the 9 x 9 board.
    EXPECT_EQ(gm.Boards().size(), 81u);
    EXPECT_EQ(gm.PrePieceList.size(), 9u);
    // The order is compared as well as the contents: 5 comes before 4, and 8 after 44, so this is
    // the order of registration and not of the numbers.
    EXPECT_EQ(RealKinds(gm.PieceIndices, &GameManager::GetPieceDefinition, gm),
              (std::vector<int>{0, 1, 2, 3, 5, 4, 35, 36, 41, 42, 43, 44, 8, 14, 26, 27, 28, 29, 20, 50, 51, 52, 19}));
    EXPECT_NE(dynamic_cast<NormalPiece*>(gm.GetPieceDefinition(0)), nullptr);
    std::vector<int> panels;
    // Unlike the piece list above, the panel numbers are expected in ascending order.
    for (const auto& [type, pnd] : gm.PanelDictionary) panels.push_back(type);
    EXPECT_EQ(RealKinds(panels, &GameManager::GetPanelDefinition, gm),
              (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 22, 26, 27, 30, 31, 33, 35, 55, 56, 57, 65, 66, 67, 68}));
    EXPECT_NE(gm.GetPieceDefinition(PieceDefinition::PieceType::SPECIAL_FIVE), nullptr);
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]_"));
}

TEST_F(GameManagerTest, CreationWithoutAnOutlineIsReported) {
    auto object = engine::GameObject::Create("Bare");
    // The component is added while the object is inactive and no outline is assigned before the
    // object is switched on, which is the condition the report is about.
    object->SetActive(false);
    object->AddComponent<GameManager>();
    object->SetActive(true);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_"));
}

TEST_F(GameManagerTest, TheOutlineGoesRoundEveryFloorButHoles) {
    Load(R"(
        # _ r L. . . . . .
    )");
    EXPECT_FLOAT_EQ(outline->blockScale, CellSize());
    // The same outline drawn by hand round every cell but the hole and the obstruction.
    std::vector<Point> floors;
    // The picture's single row is the bottom one, y = 0, with the hole at x = 0 and the
    // obstruction at x = 1. The rows above it are plain floor, which leaves 81 - 2 = 79 positions.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (y != 0 || x > 1) floors.push_back(Point(x, y));
    auto* expected = engine::GameObject::Create("Expected")->AddComponent<DashBound>();
    expected->blockScale = CellSize();
    expected->SetBlockPositions(floors);
    ASSERT_TRUE(outline->mesh && expected->mesh);
    // Checked first, because two empty meshes would also compare equal below.
    EXPECT_FALSE(outline->mesh->vertices.empty());
    EXPECT_EQ(outline->mesh->vertices, expected->mesh->vertices);
}

TEST_F(GameManagerTest, ADuplicateTypeNumberIsReportedAndTheFirstKept) {
    auto* first = panelManager->GetComponent<BasicPanel>();
    auto* second = panelManager->AddComponent<LockedPanel>();
    // The clash has to exist before GM() is called below, since the kinds are registered when the
    // manager is created.
    second->panelType = PanelDefinition::PanelType::BASIC;
    auto* extra = pieceManager->AddComponent<NormalPiece>();
    GameManager& gm = GM();
    EXPECT_EQ(gm.GetPanelDefinition(0), first);
    EXPECT_NE(gm.GetPieceDefinition(0), extra);
    // The same list as without the extra kind: the number 0 is not entered a second time.
    EXPECT_EQ(RealKinds(gm.PieceIndices, &GameManager::GetPieceDefinition, gm),
              (std::vector<int>{0, 1, 2, 3, 5, 4, 35, 36, 41, 42, 43, 44, 8, 14, 26, 27, 28, 29, 20, 50, 51, 52, 19}));
    EXPECT_TRUE(
        Log().ContainsSubstring("[ASSERT]_GameManager_:_Duplicate_panel_type_0_(LockedPanel)_is_ignored."));
    EXPECT_TRUE(
        Log().ContainsSubstring("[ASSERT]_GameManager_:_Duplicate_piece_type_0_(NormalPiece)_is_ignored."));
}

TEST_F(GameManagerTest, CellSizeFollowsTheFixedCamera) {
    // 540 x 960 is a tall screen (aspect 0.5625): the larger control factor.
    const float expected = 1.225f * 1.0857143f * (540.f / 960.f / 0.5633803f);
    EXPECT_FLOAT_EQ(GM().Size(), expected);
    // About 1.328 / 0.76 = 1.747.
    EXPECT_FLOAT_EQ(Function::NormalBlockScale(), expected / 0.76f);
}

// The row holds one case per cell: a start piece, a cell left for the drop, a hole and a locked
// panel without a piece.
TEST_F(GameManagerTest, SetupPlacesOnlyWhatTheFloorAccepts) {
    Load(R"(
        r ? # L. . . . . .
    )");
    EXPECT_EQ(Mark(0, 0), "r");
    // A piece placed by the setup is flagged for a match check, so runs already present in the
    // level are found once play starts.
    EXPECT_TRUE(At(0, 0).IsNeedMatchCheck());
    // Not a start piece: the first drop fills it.
    EXPECT_EQ(Mark(1, 0), ".");
    EXPECT_TRUE(At(1, 0).IsNeedDropCheck());
    EXPECT_EQ(Mark(2, 0), "#");
    // The lock shows in the mark with its 1, and the dot after it says that the cell holds no
    // piece.
    EXPECT_EQ(Mark(3, 0), "L1.");
    // A row the picture does not mention is empty floor.
    EXPECT_EQ(Mark(4, 8), ".");
}

TEST_F(GameManagerTest, APieceOnAHoleOrWithoutParametersLeavesTheCellEmptyAndUnflagged) {
    auto level = support::BoardLevel(". . . . . . . . .");
    // The level data lists its rows from the top down, so y = 0 starts at 8 x 9 = 72 and (1, 0) is
    // entry 73.
    auto& entries = *(*level->boardDatas)[72].entityDatas;  // (0, 0)
    // The cell gets panel 1, the hole, together with a valid piece entry, so it is the floor and
    // not the piece data that keeps the piece out.
    entries = {{0, 1, false, std::string("{}")}, {4, 0, true, std::string(R"({"c":1})")}};
    auto& bare = *(*level->boardDatas)[73].entityDatas;  // (1, 0)
    // Here the floor is fine but the piece's parameter text is empty, so there is no colour to
    // read.
    bare.push_back({4, 0, true, std::string()});
    GM().SetupBoard(level);
    // Both cells must end up the same. A drop flag would make the board try to fill a cell that is
    // meant to stay empty.
    for (int x : {0, 1}) {
        EXPECT_FALSE(At(x, 0).IsFilled()) << x;
        EXPECT_FALSE(At(x, 0).IsNeedDropCheck()) << x;
    }
}

TEST_F(GameManagerTest, AnUnregisteredTypeIsReportedAndSkipped) {
    // Only the kind number of the existing floor entry is changed, and the neighbour gets a piece
    // of an unknown kind, so panels and pieces are each tested on a cell of their own.
    auto level = support::BoardLevel(". . . . . . . . .");
    (*(*level->boardDatas)[72].entityDatas)[0].index = 99;  // no panel kind 99
    (*level->boardDatas)[73].entityDatas->push_back({4, 99, true, std::string(R"({"c":1})")});  // no kind 99
    GM().SetupBoard(level);
    // The cell is left without a panel, so code that walks the board has to allow for a null one.
    EXPECT_EQ(At(0, 0).Panel(), nullptr);
    EXPECT_FALSE(At(1, 0).IsFilled());
    EXPECT_TRUE(Log().ContainsSubstring(
        "[ASSERT]_GameManager.SetupBoard_:_panel_type_99_is_not_registered;_[0,0]_skips_it."));
    EXPECT_TRUE(Log().ContainsSubstring(
        "[ASSERT]_GameManager.SetupBoard_:_piece_type_99_is_not_registered;_[1,0]_skips_it."));
}

TEST_F(GameManagerTest, QueriesOverTheBoard) {
    Load(R"(
        # . . . . . . . #
        r g Lb . . . . . .
    )");
    GameManager& gm = GM();
    // The picture has two rows, y = 1 above y = 0; the two holes are the ends of the upper one.
    EXPECT_EQ(gm.GetBoards<EmptyPanel>().size(), 2u);
    EXPECT_EQ(gm.GetBoards<LockedPanel>(), (std::vector<Board*>{&At(2, 0)}));
    // The blue piece under the lock counts as well: r, g and b make three.
    EXPECT_EQ(gm.GetBoards<NormalPiece>().size(), 3u);
    EXPECT_EQ(gm.GetPieces<PieceDefinition>().size(), 3u);  // derived kinds count
    EXPECT_EQ(gm.GetBoards<PieceDefinition>().size(), 0u);  // only the exact kind
    EXPECT_TRUE(gm.IsAllBoardStable());
    EXPECT_FALSE(gm.IsFinishDropAndMatch());  // the new pieces wait for their match check
    At(5, 5).UnstableCount(1);
    EXPECT_FALSE(gm.IsAllBoardStable());
    gm.ExtraMoves = 5;
    // The level's own 20 moves and the 5 extra ones.
    EXPECT_EQ(gm.AllowedMoves(), 25);
    EXPECT_EQ(gm.SelectedItem(), GAME_ITEM::NONE);
    items->SetSelectedItem(GAME_ITEM::SWIPE);  // the bar was taken from the overlay at creation
    EXPECT_EQ(gm.SelectedItem(), GAME_ITEM::SWIPE);
    // Rows 8 down to 0: holes as 9, pieces as their colour digit, nothing for empty cells.
    EXPECT_EQ(gm.ToString(), std::string(7, '\n') + "99\n023\n");
}

// ---- a shipped level played through the test driver ----

class PlayedLevelTest : public BoardTest {
  protected:
    // The seeding is set through static calls and so outlives the fixture; it is switched off here
    // so that later tests do not inherit it.
    ~PlayedLevelTest() override { LSCommon::LSTool::UseSeed(false); }

    static std::shared_ptr<Data::Level> FirstShippedLevel() { return ShippedLevel("MASTER", 0); }
    // The first cell in list order with a swap that makes a run, and its partner.
    std::pair<Board*, Board*> FirstMove() {
        // Walking the list in its fixed order makes the choice depend on the board alone, which
        // the replay test needs. With no possible move both pointers are null, and the callers
        // check for that.
        for (Board* bd : GM().Boards()) {
            if (!bd->IsMatchable()) continue;
            std::vector<Board*> partners = GM().GetCandidatesOfMatch(bd);
            if (!partners.empty()) return {bd, partners.front()};
        }
        return {nullptr, nullptr};
    }
    // Both seeds, a fresh level, play, and up to `moves` moves each played to the settled board or
    // the end of the level;
    // the board and the destroy and score events after each move.
    std::string Replay(const std::shared_ptr<Data::Level>& level, int moves) {
        // Both random sources are seeded before Reset, because the setup may already draw from
        // them. Seeding later would let the first board differ between two runs.
        engine::UniformRandom::Seed(2024);
        LSCommon::LSTool::Seed(77);
        // A fresh copy for every run, so that whatever play does to the level cannot reach the
        // next replay.
        GM().Reset(std::make_shared<Data::Level>(level->CopyForPlay()));
        Play();
        std::string out;
        // Subscribed before the board first settles, so the events of the opening drops and
        // cascades are part of the text too.
        auto destroys =
            SLFRelay::OnPieceDestroy.Subscribe([&out](GamePiece*, PieceDefinition*) { out += "d"; });
        auto scores =
            SLFRelay::OnChangeScore.Subscribe([&out](int64_t s) { out += " " + std::to_string(s); });
        // The failure comes back as text. It holds no line break, which is how the replay test
        // tells it from a played run.
        if (!RunUntilIdle()) return "not settled";
        // Ends early when the level leaves PLAY, so the text may cover fewer moves than were asked
        // for.
        for (int i = 0; i < moves && GM().State() == SLF_GAMESTATE::PLAY; ++i) {
            auto [from, to] = FirstMove();
            if (!from) return out + " no move";
            Move(from->PT(), to->PT());
            // A long cascade may meet the goals, and the level then ends instead of settling.
            for (int f = 0; f < 3000 && !(GM().IsStable() && GM().IsFinishDropAndMatch()); ++f) {
                // An ended level may not reach the settled state the loop waits for, so the loop
                // has to be left here.
                if (GM().State() == SLF_GAMESTATE::OVER) break;
                Frames(1);
            }
            out += "\n" + GM().ToString();
        }
        return out;
    }
};

TEST_F(PlayedLevelTest, TheFirstShippedLevelSettlesAndAMoveIsClearedDroppedAndRefilled) {
    auto level = FirstShippedLevel();
    ASSERT_TRUE(level);
    engine::UniformRandom::Seed(7);
    LSCommon::LSTool::Seed(7);
    GM().Reset(std::make_shared<Data::Level>(level->CopyForPlay()));
    Play();
    ASSERT_TRUE(RunUntilIdle());
    auto [from, to] = FirstMove();
    ASSERT_TRUE(from) << GM().ToString();
    int destroyed = 0;
    auto counter =
        SLFRelay::OnPieceDestroy.Subscribe([&destroyed](GamePiece*, PieceDefinition*) { ++destroyed; });
    Move(from->PT(), to->PT());
    ASSERT_TRUE(RunUntilIdle());
    // The shortest run has three pieces; cascades and refills can add more, so only a lower bound
    // is certain.
    EXPECT_GE(destroyed, 3);
    EXPECT_GE(GM().Score(), 60);
    // Cascades set off by the move do not count as moves.
    EXPECT_EQ(GM().Moves(), 1);
    for (Board* bd : GM().Boards()) {
        // Every cell that can hold a piece must have been refilled. Cells without a panel or with
        // one that takes no piece are passed over.
        if (bd->Panel() && bd->Panel()->IsFillable()) {
            EXPECT_TRUE(bd->IsFilled()) << bd->ToString();
        }
        if (bd->IsMatchable()) {
            // Two matching cells beside this one in a line would make a run of three, so fewer
            // than two means that no run was left standing.
            EXPECT_LT(GM().GetRowMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE).size(), 2u)
                << bd->ToString();
        }
    }
    EXPECT_EQ(Log().Count(engine::LogType::Exception), 0u);
}

TEST_F(PlayedLevelTest, TheSameSeedsAndMovesGiveTheSameBoardsAndEventsTwice) {
    auto level = FirstShippedLevel();
    ASSERT_TRUE(level);
    const std::string first = Replay(level, 3);
    const std::string second = Replay(level, 3);  // a restart of the same level
    EXPECT_EQ(first, second);
    // Two runs that failed in the same way would also be equal. Each finished move adds line
    // breaks, so at least one shows that a move was really played.
    EXPECT_GE(std::count(first.begin(), first.end(), '\n'), 1) << first;
    EXPECT_EQ(first.find("no move"), std::string::npos) << first;
}

// ---- the outline as it is drawn ----

// The outline in the frame's draw list against the cells it goes round: a band of the line's
// width just outside their border, all along it, and round every hole, never over a cell.
class OutlineDrawTest : public BoardTest {
  protected:
    // An upright rectangle in world space, with x0 and y0 as the lower corner.
    struct Box {
        float x0, y0, x1, y1;
        // The box is shrunk by the margin on each side and the comparison is strict, so a point on
        // the border or within the margin of it does not count as inside.
        bool Holds(float x, float y, float margin) const {
            return x > x0 + margin && x < x1 - margin && y > y0 + margin && y < y1 - margin;
        }
    };

    void LoadLevel(const std::shared_ptr<Data::Level>& shipped) {
        ASSERT_NE(shipped, nullptr);
        level = shipped;
        // The manager's current level and the level passed to SetupBoard are kept the same object.
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }

    // A null board, which stands for a place outside the grid, and a cell without a panel both
    // count as not outlined. The edge of the board can therefore be handled just like a hole.
    static bool Outlined(const Board* bd) {
        const PanelDefinition* pnd = bd ? bd->PND() : nullptr;
        if (!pnd) return false;
        // Creators are left out of the outline along with holes and obstructions; every other
        // panel kind counts as floor.
        switch (pnd->panelType) {
            case PanelDefinition::PanelType::EMPTY:
            case PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION:
            case PanelDefinition::PanelType::CREATOR:
            case PanelDefinition::PanelType::SPECIAL_CREATOR:
                return false;
            default:
                return true;
        }
    }
    Box CellBox(const Board& bd) {
        const engine::Vector3 c = bd.Position();
        // Only the width is scaled by the ratio, so a cell box is a full cell high but not
        // necessarily a full cell wide.
        const float hw = GameManager::BOARD_RATIO * CellSize() / 2, hh = CellSize() / 2;
        return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
    }
    // The line width is a percentage of the cell size, hence the 0.01.
    float LineWidth() { return CellSize() * outline->lineWidth * 0.01f; }

    // Every triangle the outline draws, in world space.
    std::vector<std::array<engine::Vector3, 3>> DrawnTriangles(engine::Bounds& bounds) {
        std::vector<std::array<engine::Vector3, 3>> out;
        bool first = true;
        for (const engine::DrawItem& item : Engine().System<engine::RenderSystem>().drawList().items) {
            // The draw list holds the whole frame, so the outline is picked out by its object name
            // and by being made of triangles.
            if (item.objectName != "Bound" || item.kind != engine::DrawKind::Triangles) continue;
            // The first item sets the bounds outright. Growing a default box instead could pull in
            // a place where nothing is drawn.
            if (first)
                bounds = item.bounds();
            else
                bounds.Encapsulate(item.bounds());
            first = false;
            // Three indices make a triangle; the test on t + 2 drops an incomplete group at the
            // end.
            for (size_t t = 0; t + 2 < item.indices.size(); t += 3)
                out.push_back({item.vertices[static_cast<size_t>(item.indices[t])].position,
                               item.vertices[static_cast<size_t>(item.indices[t + 1])].position,
                               item.vertices[static_cast<size_t>(item.indices[t + 2])].position});
        }
        return out;
    }
    // The point is covered when it lies on the same side of all three edges. Either winding is
    // accepted, and a point on an edge counts. For (0,0), (1,0), (0,1) and the point (0.25, 0.25)
    // the three values are 0.25, 0.5 and 0.25, all positive.
    static bool Covers(const std::array<engine::Vector3, 3>& t, float x, float y) {
        auto side = [&](const engine::Vector3& a, const engine::Vector3& b) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
        return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    }

    void ExpectOutlineHugsTheCells() {
        // One frame has to be drawn first, as the triangles are read from the frame's draw list.
        Frames(1);
        engine::Bounds drawn;
        const auto triangles = DrawnTriangles(drawn);
        ASSERT_FALSE(triangles.empty());
        const float w = LineWidth(), eps = CellSize() * 1e-3f;

        std::vector<Box> cells;
        // Starts inside out, with huge minimums and tiny maximums, so the first cell replaces all
        // four values.
        Box used{1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (Outlined(GM().Item(x, y))) {
                    const Box b = CellBox(*GM().Item(x, y));
                    cells.push_back(b);
                    used = {std::min(used.x0, b.x0), std::min(used.y0, b.y0), std::max(used.x1, b.x1),
                            std::max(used.y1, b.y1)};
                }
        ASSERT_FALSE(cells.empty());
        // The band's bounds are the used cells' bounds grown by the line on every side.
        EXPECT_NEAR(drawn.min().x, used.x0 - w, eps);
        EXPECT_NEAR(drawn.min().y, used.y0 - w, eps);
        EXPECT_NEAR(drawn.max().x, used.x1 + w, eps);
        EXPECT_NEAR(drawn.max().y, used.y1 + w, eps);

        // Each side of a used cell that faces a cell without floor (or the board's edge) carries the
        // band: its middle, half a line out, is drawn.
        constexpr std::array<std::pair<int, int>, 4> kSides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                if (!Outlined(GM().Item(x, y))) continue;
                const Box b = CellBox(*GM().Item(x, y));
                for (auto [dx, dy] : kSides) {
                    // A neighbour that is floor shares this side, and no band is expected between
                    // the two.
                    if (Outlined(GM().Item(x + dx, y + dy))) continue;
                    // The probe sits half a line width outside the middle of the side. Facing
                    // right it is x1 + w / 2 at the cell's middle height; facing up, y1 + w / 2 at
                    // its middle width.
                    const float px = dx > 0 ? b.x1 + w / 2 : dx < 0 ? b.x0 - w / 2 : (b.x0 + b.x1) / 2;
                    const float py = dy > 0 ? b.y1 + w / 2 : dy < 0 ? b.y0 - w / 2 : (b.y0 + b.y1) / 2;
                    const bool covered = std::any_of(triangles.begin(), triangles.end(),
                                                     [&](const auto& t) { return Covers(t, px, py); });
                    EXPECT_TRUE(covered) << "no band beside " << Point(x, y).ToString() << " towards (" << dx
                                         << ", " << dy << ")";
                }
            }
        // And the band never lies over a cell.
        for (const auto& t : triangles) {
            // The centre of a triangle is tested rather than its corners, because the corners of
            // the band may lie exactly on a cell's border. The margin absorbs rounding.
            const float cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
            for (const Box& b : cells)
                EXPECT_FALSE(b.Holds(cx, cy, eps))
                    << "a triangle at (" << cx << ", " << cy << ") covers a cell";
        }
    }
};

// The picture mixes missing corners, a single hole, a 2 x 2 hole, an obstruction inside the board
// and a notch two cells wide, so the band has to turn both outward and inward corners.
TEST_F(OutlineDrawTest, ABoardWithNotchesAHoleAndAnObstructionIsFramedRoundItsFloors) {
    Load(R"(
        # . . . . . . . #
        . . . . . . . . .
        . . # . . . . . .
        . . . . . . # # .
        . . . . . . # # .
        . . . . . . . . .
        . _ . . . . . . .
        . . . . . . . . .
        # # . . . . . . .
    )");
    ExpectOutlineHugsTheCells();
}

class ShippedOutlineTest : public OutlineDrawTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShippedOutlineTest, IsFramedRoundItsFloors) {
    // An index the data set does not have yields a null level, which fails the assertion in
    // LoadLevel.
    LoadLevel(ShippedLevel("MASTER", GetParam()));
    ExpectOutlineHugsTheCells();
}

// A full board, bottom notches, a 3 x 3 hole in the middle, two holes in one row.
INSTANTIATE_TEST_SUITE_P(MasterLevels, ShippedOutlineTest, ::testing::Values(0u, 10u, 75u, 82u));

}  // namespace
