// The small rainbow pieces a rainbow combination spreads: the rainbow bomb's four neighbours and its
// bomb goal, the rainbow X's own cell and short diagonals, and many of them set off in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/RainbowBombPiece.h"
#include "specials/RainbowXPiece.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PT = PieceDefinition::PieceType;
using Cells = std::set<std::pair<int, int>>;

class RainbowBombPieceTest : public support::BoardTest {
  protected:
    RainbowBombPieceTest() {
        destroys = SLFRelay::OnPieceDestroy.Subscribe([this](GamePiece* gp, PieceDefinition* hitPD) {
            Board* bd = gp ? gp->Owner() : nullptr;
            if (bd) ++hits[{bd->X(), bd->Y()}];
            if (hitPD) ++named;
        });
        goalEvents = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [this](const std::string& key) { goalKeys.push_back(key); });
    }
    Cells Emptied() {
        Cells out;
        for (Board* bd : GM().Boards())
            if (!bd->IsFilled()) out.insert({bd->X(), bd->Y()});
        return out;
    }
    // The shown goals and a board of normal pieces with the listed small pieces.
    void Place(const std::vector<std::pair<Point, const char*>>& pieces, bool showBomb) {
        std::string picture = support::kFullWithoutRun;
        for (const auto& [pt, mark] : pieces) picture = support::WithMark(picture, pt, mark);
        Load(picture);
        KeepPlaying();
        if (showBomb)
            level->missionDatas->push_back(
                {static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_SPECIALJEWEL), 4, 99});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        hits.clear();
        goalKeys.clear();
        named = 0;
    }

    engine::Subscription destroys;
    engine::Subscription goalEvents;
    std::map<std::pair<int, int>, int> hits;
    std::vector<std::string> goalKeys;
    int named = 0;
};

Cells Plus(Point c, bool withCentre) {
    Cells out;
    if (withCentre) out.insert({c.x, c.y});
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (c.x + dx >= 0 && c.x + dx < 9 && c.y + dy >= 0 && c.y + dy < 9) out.insert({c.x + dx, c.y + dy});
    return out;
}

// After 0.33 s the four neighbours (fewer at an edge) go together, hit by no rule object; the goal
// counts once with 50 points where the level shows it, and not at all in points where it does not.
TEST_F(RainbowBombPieceTest, ARainbowBombHitsItsNeighboursAndCountsTheBombGoal) {
    struct Case {
        Point at;
        size_t neighbours;
    };
    for (bool shown : {false, true})
        for (const Case& c : {Case{{4, 4}, 4}, Case{{0, 0}, 2}, Case{{8, 4}, 3}}) {
            SCOPED_TRACE(c.at.ToString() + (shown ? " shown" : ""));
            Place({{c.at, "R:g"}}, shown);
            EXPECT_EQ(Mark(c.at.x, c.at.y), "36:g");
            const int64_t before = GM().Score();
            At(c.at.x, c.at.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
            Frames(19);  // 0.317 s
            EXPECT_EQ(Emptied(), (Cells{{c.at.x, c.at.y}}));
            Frames(60);
            EXPECT_EQ(Emptied(), Plus(c.at, true));
            EXPECT_EQ(Plus(c.at, false).size(), c.neighbours);
            EXPECT_EQ(named, 0);
            Frames(60);  // the goal icon's flight
            EXPECT_EQ(std::count(goalKeys.begin(), goalKeys.end(), "COLLECT_SPECIALJEWEL_4"), shown ? 1 : 0);
            // The destroy score of the piece and the plain pieces' scores, plus 50 for a shown goal.
            const int64_t plain = static_cast<int64_t>(c.neighbours) * 30 + 60;
            EXPECT_EQ(GM().Score() - before, plain + (shown ? 50 : 0));
        }
}

// Rainbow bombs side by side, set off in one frame: a shared neighbour is hit by the first walk
// only, the later walks pass over its waiting cell.
TEST_F(RainbowBombPieceTest, OverlappingRainbowBombsHitEachNeighbourOnce) {
    Place({{{3, 4}, "R:b"}, {{5, 4}, "R:b"}, {{4, 5}, "R:b"}}, false);
    for (Point p : {Point{3, 4}, Point{5, 4}, Point{4, 5}})
        At(p.x, p.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    Frames(60);
    for (const auto& [cell, count] : hits) EXPECT_EQ(count, 1) << cell.first << "," << cell.second;
    Cells expected;
    for (Point p : {Point{3, 4}, Point{5, 4}, Point{4, 5}})
        for (const auto& c : Plus(p, true)) expected.insert(c);
    EXPECT_EQ(Emptied(), expected);
    EXPECT_EQ(hits.size(), expected.size());
}

// The rainbow X hits its own cell and two cells of each diagonal, those that exist, after 0.15 s;
// it counts no goal.
TEST_F(RainbowBombPieceTest, ARainbowXHitsItsCellAndShortDiagonals) {
    struct Case {
        Point at;
        Cells reached;  // besides its own cell
    };
    const std::vector<Case> cases = {
        {{4, 4}, {{5, 5}, {6, 6}, {3, 5}, {2, 6}, {3, 3}, {2, 2}, {5, 3}, {6, 2}}},
        {{0, 1}, {{1, 2}, {2, 3}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.ToString());
        Place({{c.at, "Z:r"}}, true);
        level->missionDatas->push_back(
            {static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_SPECIALJEWEL), 7, 99});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        At(c.at.x, c.at.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Frames(8);  // 0.133 s
        EXPECT_EQ(Emptied(), (Cells{{c.at.x, c.at.y}}));
        Frames(60);
        Cells expected = c.reached;
        expected.insert({c.at.x, c.at.y});
        EXPECT_EQ(Emptied(), expected);
        EXPECT_EQ(named, 0);
        EXPECT_TRUE(goalKeys.empty());
    }
}

}  // namespace
