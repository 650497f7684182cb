// The X piece: the shapes that make it, its diagonal power, and its eight-direction combination with
// line pieces, bombs and other X pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/PieceDefinition.h"
#include "board/SLFRelay.h"
#include "specials/XPiece.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PT = PieceDefinition::PieceType;

constexpr float kFrame = 1.0f / 60.0f;

struct ByCell {
    bool operator()(Point a, Point b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

struct Destroyed {
    int frame;
    PieceDefinition* hitPD;
    PT kind;
};

class XPieceTest : public support::BoardTest {
  protected:
    XPieceTest() {
        support::AddStandInKinds(*pieceManager, {PT::X});
        // The stand-ins' destroy scores, so the combination's sum can be told apart.
        for (auto* kind : pieceManager->GetComponents<support::StandInKind>()) kind->destroyScore = 70;
        destroys = SLFRelay::OnPieceDestroy.Subscribe([this](GamePiece* gp, PieceDefinition* hitPD) {
            Board* bd = gp ? gp->Owner() : nullptr;
            if (bd && gp->PD()) journal[bd->PT()].push_back({frame, hitPD, gp->PD()->pieceType});
        });
    }

    XPiece& X() { return *static_cast<XPiece*>(GM().GetPieceDefinition(PT::X)); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            ++frame;
        }
    }
    // Cells destroyed by a hit of the given rule object, with the seconds of their destroy.
    std::map<Point, float, ByCell> HitBy(PieceDefinition* pd) {
        std::map<Point, float, ByCell> out;
        for (const auto& [pt, list] : journal)
            for (const Destroyed& d : list)
                if (d.hitPD == pd) out[pt] = static_cast<float>(d.frame + 1) * kFrame;
        return out;
    }
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < 9; ++x) out += (x ? " " : "") + Mark(x, y);
        return out;
    }
    // The match step on a board whose only flagged cell is `offered`, then the hits played out with
    // no step running, so nothing falls.
    void MatchAt(const char* picture, Point offered) {
        Load(picture);
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
        At(offered.x, offered.y).IsNeedMatchCheck(true);
        GM().matchPump->Next();
        Step(40);
    }

    engine::Subscription destroys;
    std::map<Point, std::vector<Destroyed>, ByCell> journal;
    int frame = 0;  // frames played; an event is seen during frame + 1
};

// The cells from `at` in one direction to the edge of the full 9 x 9 board, nearest first.
std::vector<Point> Ray(Point at, int dx, int dy) {
    std::vector<Point> out;
    for (Point p{at.x + dx, at.y + dy}; p.x >= 0 && p.x < 9 && p.y >= 0 && p.y < 9; p = {p.x + dx, p.y + dy})
        out.push_back(p);
    return out;
}

// The hit time of each ray cell: k-th cell after start + k x step.
void ExpectWalk(const std::map<Point, float, ByCell>& hits, const std::vector<Point>& ray, float start,
                float step) {
    for (size_t k = 0; k < ray.size(); ++k) {
        auto it = hits.find(ray[k]);
        ASSERT_NE(it, hits.end()) << ray[k].ToString() << " was not hit";
        const float due = start + static_cast<float>(k) * step;
        // A delayed hit lands in the first frame at or after its time.
        EXPECT_GE(it->second + 1e-4f, due) << ray[k].ToString();
        EXPECT_LT(it->second, due + kFrame + 1e-4f) << ray[k].ToString();
    }
}

TEST_F(XPieceTest, ATOrPlusWithTheJunctionOfferedMakesAnXThereAndAnArmEndMakesAPlainRun) {
    struct Case {
        const char* name;
        const char* picture;  // rows 3..0
        Point offered;
        std::vector<std::string> rows;  // rows 3..0 after the match
    } cases[] = {
        {"a T, the row through the junction",
         "g b r b g b g b g\n"
         "b g r g b g b g b\n"
         "g r r r g b g b g\n"
         "b g b g b g b g b",
         {2, 1},
         {"g b . b g b g b g", "b g . g b g b g b", "g . 5:r . g b g b g", "b g b g b g b g b"}},
        {"a T, the column through the junction",
         "g b g b g b g b g\n"
         "b r g b g b g b g\n"
         "g r r r b g b g b\n"
         "b r g b g b g b g",
         {1, 1},
         {"g b g b g b g b g", "b . g b g b g b g", "g 5:r . . b g b g b", "b . g b g b g b g"}},
        {"a plus of four and four",
         "g b r b g b g b g\n"
         "r r r r b g b g b\n"
         "g b r b g b g b g\n"
         "b g r g b g b g b",
         {2, 2},
         {"g b . b g b g b g", ". . 5:r . b g b g b", "g b . b g b g b g", "b g . g b g b g b"}},
        {"a T whose stem end is offered: only the stem's run",
         "g b r b g b g b g\n"
         "b g r g b g b g b\n"
         "g r r r g b g b g\n"
         "b g b g b g b g b",
         {2, 3},
         {"g b . b g b g b g", "b g . g b g b g b", "g r . r g b g b g", "b g b g b g b g b"}},
        {"a T whose arm end is offered: only the row's run",
         "g b g b g b g b g\n"
         "b r g b g b g b g\n"
         "g r r r b g b g b\n"
         "b r g b g b g b g",
         {3, 1},
         {"g b g b g b g b g", "b r g b g b g b g", "g . . . b g b g b", "b r g b g b g b g"}},
        {"an L with its corner offered",
         "g b g b g b g b g\n"
         "r g b g b g b g b\n"
         "r g b g b g b g b\n"
         "r r r g b g b g b",
         {0, 0},
         {"g b g b g b g b g", ". g b g b g b g b", ". g b g b g b g b", ". . . g b g b g b"}},
        {"a row of five through the junction",
         "g b g b g b g b g\n"
         "b g r g b g b g b\n"
         "g b r b g b g b g\n"
         "r r r r r g b g b",
         {2, 0},
         {"g b g b g b g b g", "b g . g b g b g b", "g b . b g b g b g", ". . . . . g b g b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchAt(c.picture, c.offered);
        for (int y = 3; y >= 0; --y) EXPECT_EQ(Row(y), c.rows[static_cast<size_t>(3 - y)]) << "row " << y;
    }
}

TEST_F(XPieceTest, ThePowerWalksTheFourDiagonalsAndNeverItsOwnCell) {
    struct Case {
        const char* name;
        Point at;
    } cases[] = {{"the middle", {4, 4}}, {"off the middle", {2, 5}}, {"a corner: one diagonal", {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        frame = 0;
        Load(support::WithMark(support::kFullWithoutRun, c.at, "X:g"));
        At(c.at.x, c.at.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Step(60);
        std::map<Point, float, ByCell> hits = HitBy(&X());
        std::vector<Point> all;
        for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
            std::vector<Point> ray = Ray(c.at, dx, dy);
            ExpectWalk(hits, ray, 0.15f, 0.1f);
            all.insert(all.end(), ray.begin(), ray.end());
        }
        EXPECT_EQ(hits.size(), all.size());
        EXPECT_EQ(hits.count(c.at), 0u);
        // Every destroyed cell went once.
        for (const auto& [pt, list] : journal) EXPECT_EQ(list.size(), 1u) << pt.ToString();
    }
    // The longest diagonal ends at 0.85 s.
    EXPECT_NEAR(HitBy(&X()).at({8, 8}), 0.85f, kFrame + 1e-4f);
}

// The eight directions from `to`, less the partner cell `from`.
std::set<Point, ByCell> EightWays(Point to, Point from) {
    std::set<Point, ByCell> out;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                for (Point p : Ray(to, dx, dy)) out.insert(p);
    out.erase(from);
    return out;
}

TEST_F(XPieceTest, ACombinationClearsEightWaysFromTheTargetAndScoresTheTwoDestroyScores) {
    struct Case {
        const char* name;
        const char* fromMark;
        const char* toMark;
        int partnerScore;  // destroyScore of the piece that is not the acting X
    } cases[] = {
        {"an X dragged onto a horizontal line", "X:r", "H:g", 70},
        {"a vertical line dragged onto an X", "V:g", "X:r", 70},
        {"an X dragged onto a bomb", "X:r", "B:g", 70},
        {"a bomb dragged onto an X", "B:g", "X:r", 70},
        {"an X dragged onto an X", "X:r", "X:g", -1},
    };
    const Point from{3, 4}, to{4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        frame = 0;
        // Only the two pieces: the walks then earn nothing, and the score is the combination's.
        std::string picture;
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                const Point p{x, y};
                picture += p == from ? c.fromMark : p == to ? c.toMark : ".";
                picture += ' ';
            }
            picture += '\n';
        }
        Load(picture);
        // The level shows special-piece goals: an X combination counts none of them.
        using MISSION = PlayOverlayHandler::MISSION;
        level->missionDatas =
            std::vector<Data::MissionData>{{static_cast<int>(MISSION::COLLECT_SPECIALJEWEL), 0, 5},
                                           {static_cast<int>(MISSION::COLLECT_SPECIALJEWEL), 2, 5},
                                           {static_cast<int>(MISSION::COLLECT_SPECIALJEWEL), 4, 5}};
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        ASSERT_TRUE(GM().HasMissionItem("COLLECT_SPECIALJEWEL_0"));
        GM().Score(0);
        Board& bdFrom = At(from.x, from.y);
        Board& bdTo = At(to.x, to.y);
        const bool xInFrom = bdFrom.PD() == &X();
        Board& xCell = xInFrom ? bdFrom : bdTo;
        Board& partner = xInFrom ? bdTo : bdFrom;
        ASSERT_TRUE(X().IsCombinable(xCell.Piece(), partner.Piece()));
        const int expected = X().destroyScore + (c.partnerScore < 0 ? X().destroyScore : c.partnerScore);
        EXPECT_FLOAT_EQ(X().PerformCombinationPower(&bdFrom, &bdTo, xCell.Piece(), partner.Piece()), 0.15f);
        // Both cells wait for their pieces' removal; nothing is scored yet.
        EXPECT_EQ(bdFrom.State(), Board::STATE::WAIT_DESTROY);
        EXPECT_EQ(bdTo.State(), Board::STATE::WAIT_DESTROY);
        EXPECT_EQ(GM().Score(), 0);
        Step(8);
        EXPECT_EQ(GM().Score(), 0);
        Step(2);
        EXPECT_EQ(GM().Score(), expected);
        Step(60);
        // The two pieces left without a destroy: no hook, no power, no further score.
        EXPECT_TRUE(journal.empty());
        EXPECT_FALSE(bdFrom.IsFilled());
        EXPECT_FALSE(bdTo.IsFilled());
        EXPECT_EQ(GM().Score(), expected);
        for (Board* bd : GM().Boards()) EXPECT_EQ(bd->State(), Board::STATE::STABLE) << bd->PT().ToString();
    }
}

TEST_F(XPieceTest, TheCombinationTimesItsArmsAndDiagonalsAndFiresEachSpecialItReachesOnce) {
    const Point from{4, 3}, to{4, 4};
    std::string picture = support::WithMark(support::kFullWithoutRun, from, "X:r");
    picture = support::WithMark(picture, to, "X:g");
    // An X in the row and one in the far column: each fires its own diagonals once.
    picture = support::WithMark(picture, {1, 4}, "X:b");
    picture = support::WithMark(picture, {4, 7}, "X:y");
    Load(picture);
    EXPECT_FLOAT_EQ(X().PerformCombinationPower(&At(from.x, from.y), &At(to.x, to.y),
                                                At(from.x, from.y).Piece(), At(to.x, to.y).Piece()),
                    0.15f);
    // The walks' times, read before the fired pieces' own hits overlap them.
    Step(60);
    std::map<Point, std::vector<Destroyed>, ByCell> all = journal;
    for (const auto& [pt, list] : all) EXPECT_EQ(list.size(), 1u) << pt.ToString() << " went more than once";
    EXPECT_EQ(all.count(from), 0u);
    EXPECT_EQ(all.count(to), 0u);
    // The cells of the eight ways were all hit by an X; those of the arms (not reached first by a fired
    // X's diagonal) keep the arm's faster step.
    std::map<Point, float, ByCell> hits = HitBy(&X());
    for (Point p : EightWays(to, from)) EXPECT_EQ(hits.count(p), 1u) << p.ToString();
    ExpectWalk(hits, Ray(to, 1, 0), 0.15f, XPiece::kLineStep);
    ExpectWalk(hits, Ray(to, 1, 1), 0.15f, 0.1f);
    ExpectWalk(hits, Ray(to, -1, -1), 0.15f, 0.1f);
    // The fired pieces' diagonals, off the eight ways: from (1,4) and from (4,7)...
    for (Point p : {Point{0, 5}, Point{0, 3}, Point{2, 3}, Point{3, 2}, Point{5, 8}, Point{3, 8}, Point{3, 6},
                    Point{5, 6}, Point{6, 5}, Point{8, 3}})
        EXPECT_EQ(hits.count(p), 1u) << p.ToString();
    // ...while the cells off every way stay, those on the diagonals of the combined X in `from` too.
    for (Point p : {Point{2, 1}, Point{6, 1}, Point{7, 0}, Point{1, 0}, Point{2, 8}})
        EXPECT_TRUE(At(p.x, p.y).IsFilled()) << p.ToString();
    for (Point p : {Point{1, 4}, Point{4, 7}}) {
        ASSERT_EQ(all.count(p), 1u);
        EXPECT_EQ(all.at(p)[0].kind, PT::X);
    }
}

TEST_F(XPieceTest, TheSwapInputLetsTheXActWhicheverPieceWasDraggedAndTheBoardSettles) {
    struct Case {
        const char* name;
        Point a, b;  // the drag
    } cases[] = {
        {"the line dragged onto the X", {4, 3}, {4, 4}},
        {"the X dragged onto the line", {4, 4}, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string picture = support::WithMark(support::kFullWithoutRun, {4, 4}, "X:r");
        picture = support::WithMark(picture, {4, 3}, "H:g");
        Load(picture);
        KeepPlaying();
        level->defaultSpawnColumn = std::vector<int>{};
        Play();
        ASSERT_TRUE(RunUntilIdle());
        journal.clear();
        const int moves = GM().Moves();
        GM().DragFromHere(c.a, c.b);
        ASSERT_TRUE(RunUntilIdle(1200));
        EXPECT_EQ(GM().Moves(), moves + 1);
        // The X's eight ways from the target were hit, the combined X fired nothing of its own.
        std::map<Point, float, ByCell> hits = HitBy(&X());
        for (Point p : EightWays(c.b, c.a)) EXPECT_EQ(hits.count(p), 1u) << p.ToString();
        for (const auto& [pt, list] : journal)
            for (const Destroyed& d : list)
                EXPECT_NE(d.kind, PT::X) << "the combined X fired at " << pt.ToString();
    }
}

TEST_F(XPieceTest, ARunThroughAnXFiresItsDiagonals) {
    Load(support::WithMark(support::WithMark(support::kFullWithoutRun, {3, 4}, "r"), {5, 4}, "r"));
    Board& x = At(4, 4);
    x.ResetPiece(&X(), 0);
    for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
    At(3, 4).IsNeedMatchCheck(true);
    GM().matchPump->Next();
    Step(60);
    std::map<Point, float, ByCell> hits = HitBy(&X());
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}})
        ExpectWalk(hits, Ray({4, 4}, dx, dy), 0.15f, 0.1f);
    ASSERT_EQ(journal.count({4, 4}), 1u);
    EXPECT_EQ(journal.at({4, 4})[0].kind, PT::X);
}

TEST_F(XPieceTest, NothingOfTheCombinationOutlivesAReset) {
    Load(support::WithMark(support::WithMark(support::kFullWithoutRun, {4, 3}, "X:r"), {4, 4}, "X:g"));
    GM().Score(0);
    X().PerformCombinationPower(&At(4, 3), &At(4, 4), At(4, 3).Piece(), At(4, 4).Piece());
    Step(1);
    GameManager::NextLevelGeneration();
    Step(60);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GM().Score(), 0);
}

}  // namespace
