#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/BombPiece.h"
#include "support/BoardFixture.h"
#include "support/HitStandIns.h"
#include "support/TestKinds.h"

namespace {

using support::BoardTest;
using PT = PieceDefinition::PieceType;
using Cells = std::set<std::pair<int, int>>;

// A full 9 x 9 board of normal pieces without a run, so every emptied cell shows a hit.
constexpr const char* kFull = support::kFullWithoutRun;

class BombPieceTest : public BoardTest {
  protected:
    BombPiece* bomb = nullptr;
    support::StandInKind* horizontal = nullptr;
    BombPieceTest() {
        support::OnlyNormalKind(*pieceManager);
        auto* normal = pieceManager->GetComponent<NormalPiece>();
        bomb = pieceManager->AddComponent<BombPiece>();
        bomb->pieceType = PT::BOMB;
        bomb->createScore = 120;
        bomb->destroyScore = 60;
        bomb->hasMatchCondition = true;
        bomb->hasPerformPower = true;
        horizontal = pieceManager->AddComponent<support::StandInKind>();
        horizontal->pieceType = PT::HORIZONTAL;
        horizontal->special = true;
        for (PieceDefinition* pd : std::vector<PieceDefinition*>{bomb, horizontal}) {
            pd->isFallable = pd->isMatchable = pd->isDestroyable = true;
            pd->viewTemplate = normal->viewTemplate;
        }
    }
    Cells Emptied() {
        Cells out;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (!At(x, y).IsFilled()) out.insert({x, y});
        return out;
    }
    Cells Waiting() {
        Cells out;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (At(x, y).State() == Board::STATE::WAIT_DESTROY) out.insert({x, y});
        return out;
    }
    static Cells Rhombus(Point c, int r, bool withCentre) {
        Cells out;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int d = std::abs(x - c.x) + std::abs(y - c.y);
                if ((d >= 1 || withCentre) && d <= r) out.insert({x, y});
            }
        return out;
    }
    static Cells Square(Point c) {
        Cells out;
        for (int y = c.y - 2; y <= c.y + 2; ++y)
            for (int x = c.x - 2; x <= c.x + 2; ++x)
                if (x >= 0 && x < 9 && y >= 0 && y < 9) out.insert({x, y});
        return out;
    }
};

// The blast waits 0.13 s, then hits the 12 cells round the bomb at once (fewer at an edge); the
// bomb's own cell goes by its own hit and is not hit again.
TEST_F(BombPieceTest, ThePowerHitsTheRhombusRoundTheBombAfterItsDelay) {
    struct Case {
        Point at;
        size_t cells;
    };
    for (const Case& c : {Case{{4, 4}, 12}, Case{{0, 0}, 5}, Case{{8, 4}, 8}}) {
        SCOPED_TRACE(c.at.ToString());
        Load(support::WithMark(kFull, c.at, "B:r"));
        At(c.at.x, c.at.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Frames(7);  // 0.117 s: nothing has gone yet but the bomb
        EXPECT_EQ(Emptied(), (Cells{{c.at.x, c.at.y}}));
        Frames(60);
        Cells expected = Rhombus(c.at, 2, true);
        EXPECT_EQ(expected.size(), c.cells + 1);
        EXPECT_EQ(Emptied(), expected);
    }
}

// The booster hits the same rhombus and its own cell, with no goal and no sound of the power.
TEST_F(BombPieceTest, TheBoosterHitsItsOwnCellToo) {
    Load(kFull);
    bomb->PerformItemPower(&At(3, 3));
    Frames(7);
    EXPECT_TRUE(Emptied().empty());
    Frames(60);
    EXPECT_EQ(Emptied(), Rhombus({3, 3}, 2, true));
}

// An L, T or plus of runs of three or more makes a bomb; the offered cell takes it.
TEST_F(BombPieceTest, CrossingRunsMakeABomb) {
    // The other cells of the row run and of the column run through (4,4), as offsets.
    struct Case {
        const char* shape;
        std::vector<int> row, column;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"L", {1, 2}, {1, 2}, true},
        {"T", {-1, 1}, {-1, -2}, true},
        {"plus", {-1, 1}, {-1, 1}, true},
        // The bomb's own rule takes it; in play the match step asks the rainbow first, which takes
        // any run of five (SpecialFiveTest).
        {"T with a run of five", {-2, -1, 1, 2}, {1, 2}, true},
        {"row and a pair", {1, 2}, {1}, false},
        {"column only", {}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Load(kFull);
        Board* bd = &At(4, 4);
        std::vector<Board*> linkX, linkY;
        for (int dx : c.row) linkX.push_back(&At(4 + dx, 4));
        for (int dy : c.column) linkY.push_back(&At(4, 4 + dy));
        int score = -1;
        EXPECT_EQ(bomb->Match(bd, linkX, linkY, score), c.accepted);
        EXPECT_EQ(score, c.accepted ? 120 + 20 : 0);  // the birth, and the normal piece it replaces
        EXPECT_EQ(bd, &At(4, 4));
        Frames(60);
        EXPECT_EQ(Mark(4, 4).substr(0, 2) == "3:", c.accepted) << Mark(4, 4);
    }
}

// Through play: an L whose corner is completed by the move.
TEST_F(BombPieceTest, AnLWithItsCornerOfferedBecomesABomb) {
    Load(R"(
        o b p y g o b p y
        r r y r o p g y b
        b p r y g o b p o
        p o r b p y g o r
    )");
    KeepPlaying();
    Play();
    Move({2, 2}, {3, 2});  // the red at (3,2) goes to (2,2): row (0..2,2) and column (2,0..2)
    bool born = false;
    for (int i = 0; i < 60 && !born; ++i) {
        Frames(1);
        born = Mark(2, 2) == "3:r";
    }
    EXPECT_TRUE(born) << Mark(2, 2);
    // The arms went with the birth.
    EXPECT_TRUE(RunUntilIdle());
}

// Both combinations, whichever piece was dragged: the bomb's rule object acts, the wait it
// returns, the cells hit, the goals counted and the 50 points at the target.
TEST_F(BombPieceTest, CombinationsWithALineOrABomb) {
    struct Case {
        const char* partner;
        bool bombDragged;
        float wait;
    };
    for (const Case& c : {Case{"H:g", true, 1.63f}, Case{"H:g", false, 1.63f}, Case{"B:g", true, 0.13f},
                          Case{"B:g", false, 0.13f}}) {
        SCOPED_TRACE(std::string(c.partner) + (c.bombDragged ? " bomb dragged" : " partner dragged"));
        const Point from{4, 4}, to{5, 4};
        std::string picture = support::WithMark(kFull, c.bombDragged ? from : to, "B:r");
        picture = support::WithMark(picture, c.bombDragged ? to : from, c.partner);
        Load(picture);
        Board& a = At(from.x, from.y);
        Board& b = At(to.x, to.y);
        PieceDefinition* dragged = a.PD();
        PieceDefinition* target = b.PD();
        // The swap input asks the dragged piece first: only the bomb's rule object says yes to a line.
        const bool draggedActs = dragged->IsCombinable(a.Piece(), b.Piece());
        EXPECT_EQ(draggedActs ? dragged : target, bomb);
        Board* owner = draggedActs ? &a : &b;
        Board* partner = draggedActs ? &b : &a;
        const int64_t before = GM().Score();
        EXPECT_FLOAT_EQ(bomb->PerformCombinationPower(&a, &b, owner->Piece(), partner->Piece()), c.wait);
        Frames(150);
        const Cells emptied = Emptied();
        if (c.wait > 1) {
            // A band three wide across the board both ways round the target.
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const bool band = std::abs(x - to.x) <= 1 || std::abs(y - to.y) <= 1;
                    EXPECT_EQ(emptied.count({x, y}) == 1, band) << Point(x, y).ToString();
                }
        } else {
            EXPECT_EQ(emptied, Square(to));
        }
        EXPECT_GE(GM().Score() - before, 50);
    }
    EXPECT_FALSE(Log().ContainsSubstring("Can't_found_audio_clip"));  // bomb + bomb has its own sound
}

// A bomb in the blast fires once: its own rhombus goes too, and each bomb is destroyed once.
TEST_F(BombPieceTest, ABombReachedByABlastFiresOnce) {
    Load(support::WithMark(support::WithMark(kFull, {4, 4}, "B:r"), {4, 6}, "B:b"));
    int destroyed = 0;
    BombPiece::OnAchieveQuest = [&destroyed](int item) {
        EXPECT_EQ(item, BombPiece::kBoosterBomb);
        ++destroyed;
    };
    At(4, 4).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    Frames(120);
    BombPiece::OnAchieveQuest = nullptr;
    Cells expected = Rhombus({4, 4}, 2, true);
    for (const auto& c : Rhombus({4, 6}, 2, true)) expected.insert(c);
    EXPECT_EQ(Emptied(), expected);
    EXPECT_EQ(destroyed, 2);
}

// Line + bomb: the ring round the target at 0.13 s, three rows at 0.63 s on, three columns at
// 1.63 s on; a reset in between leaves the new level alone.
TEST_F(BombPieceTest, LineBombClearsRowsThenColumnsAndStopsWithTheLevel) {
    const Point from{4, 4}, to{4, 3};
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset at 0.33 s" : "played out");
        Load(support::WithMark(support::WithMark(kFull, from, "H:g"), to, "B:r"));
        bomb->PerformCombinationPower(&At(from.x, from.y), &At(to.x, to.y), At(to.x, to.y).Piece(),
                                      At(from.x, from.y).Piece());
        Cells ring;
        for (int y = to.y - 1; y <= to.y + 1; ++y)
            for (int x = to.x - 1; x <= to.x + 1; ++x) ring.insert({x, y});
        Frames(20);
        EXPECT_EQ(Emptied(), ring);
        if (reset) {
            GameManager::NextLevelGeneration();
            Frames(150);
            EXPECT_EQ(Emptied(), ring);
            continue;
        }
        Frames(30);  // 0.83 s: the rows have been hit from 0.63 s on, the ends 0.03 s a step later
        Cells rows = ring;
        for (int y = to.y - 1; y <= to.y + 1; ++y)
            for (int x = 0; x < 9; ++x) rows.insert({x, y});
        EXPECT_EQ(Emptied(), rows);
        Frames(80);
        Cells band = rows;
        for (int x = to.x - 1; x <= to.x + 1; ++x)
            for (int y = 0; y < 9; ++y) band.insert({x, y});
        EXPECT_EQ(Emptied(), band);
    }
}

// Line + bomb hits again what its blast already emptied: a cell by the bomb is hit by the blast,
// by its row's walk and by its column's walk; a shade there cracks three times.
TEST_F(BombPieceTest, LineBombHitsEmptiedCellsAgain) {
    const Point from{4, 4}, to{4, 3};
    Load(support::WithMark(support::WithMark(kFull, from, "H:g"), to, "B:r"));
    struct Watched {
        Point cell;
        size_t hits;
    } watched[] = {{{5, 3}, 3}, {{3, 2}, 3}, {{0, 3}, 1}, {{5, 8}, 1}, {{0, 0}, 0}};
    std::vector<support::Journal> journals(std::size(watched));
    for (size_t i = 0; i < journals.size(); ++i)
        At(watched[i].cell.x, watched[i].cell.y)
            .SetLayer(Board::LAYER::SHADE, std::make_shared<support::TestShade>(journals[i]));
    bomb->PerformCombinationPower(&At(from.x, from.y), &At(to.x, to.y), At(to.x, to.y).Piece(),
                                  At(from.x, from.y).Piece());
    Frames(200);
    for (size_t i = 0; i < journals.size(); ++i) {
        SCOPED_TRACE(watched[i].cell.ToString());
        EXPECT_EQ(journals[i].size(), watched[i].hits);
    }
}

// Each goal a combination counts earns 50 more where the level shows it: line + bomb counts
// LINE_BOMB, BOMB and LINE, bomb + bomb BOMB_BOMB and BOMB twice.
TEST_F(BombPieceTest, CombinationGoalsScoreWhereTheLevelShowsThem) {
    using MISSION = PlayOverlayHandler::MISSION;
    struct Case {
        const char* partner;
        std::vector<int> kinds;
        int64_t extra;
    };
    for (const Case& c : {Case{"H:g", {2, 4, 0}, 150}, Case{"B:g", {5, 4}, 150}, Case{"B:g", {5}, 50}}) {
        SCOPED_TRACE(c.partner);
        int64_t gained[2] = {0, 0};
        for (int shown = 0; shown < 2; ++shown) {
            Load(support::WithMark(support::WithMark(kFull, {4, 4}, "B:r"), {5, 4}, c.partner));
            KeepPlaying();
            if (shown) {
                for (int kind : c.kinds)
                    level->missionDatas->push_back(
                        {static_cast<int>(MISSION::COLLECT_SPECIALJEWEL), kind, 9});
                GM().playOverlayHandler.get_if()->UpdateMission(*level);
            }
            const int64_t before = GM().Score();
            bomb->PerformCombinationPower(&At(4, 4), &At(5, 4), At(4, 4).Piece(), At(5, 4).Piece());
            Frames(150);
            gained[shown] = GM().Score() - before;
        }
        EXPECT_EQ(gained[1] - gained[0], c.extra);
    }
}

}  // namespace
