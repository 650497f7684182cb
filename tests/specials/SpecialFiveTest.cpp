// The rainbow piece: its birth from a run of five, its single power, every pairing through the
// player's drag, the conversions and their chain destroy, rainbow + rainbow, the counted hold on
// the wait step and the hints that show a rainbow move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/NormalPiece.h"
#include "board/PieceDefinition.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/TutorialHandler.h"
#include "specials/SpecialFive.h"
#include "support/BoardFixture.h"
#include "support/HitStandIns.h"
#include "support/TestKinds.h"

// Cells print as their points in failure messages.
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << p.ToString();
}

namespace {

using PT = PieceDefinition::PieceType;
using support::kFullWithoutRun;
using support::WithMark;

constexpr float kFrame = 1.0f / 60.0f;

struct ByCell {
    bool operator()(Point a, Point b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};
using Cells = std::set<Point, ByCell>;

struct Destroyed {
    int frame;
    PieceDefinition* hitPD;
    PT kind;
};

class SpecialFiveTest : public support::BoardTest {
  protected:
    SpecialFiveTest() {
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(5);
        engine::UniformRandom::Seed(11);
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        destroys = SLFRelay::OnPieceDestroy.Subscribe([this](GamePiece* gp, PieceDefinition* hitPD) {
            Board* bd = gp ? gp->Owner() : nullptr;
            if (bd && gp->PD()) journal[bd->PT()].push_back({frame, hitPD, gp->PD()->pieceType});
        });
        goalEvents = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [this](const std::string& key) { goalKeys.push_back(key); });
        blocker = pieceManager->AddComponent<support::TestBlocker>();
        blocker->pieceType = PT::SUGAR_COOKIE;
        blocker->isFallable = true;
        blocker->viewTemplate = pieceManager->GetComponent<NormalPiece>()->viewTemplate;
        SpecialFive::OnAchieveQuest = [this](int item) {
            EXPECT_EQ(item, SpecialFive::kBoosterRainbow);
            ++rainbowQuests;
        };
    }
    ~SpecialFiveTest() override {
        SpecialFive::OnAchieveQuest = nullptr;
        LSCommon::LSTool::UseSeed(false);
    }

    SpecialFive& Rainbow() { return *static_cast<SpecialFive*>(GM().GetPieceDefinition(PT::SPECIAL_FIVE)); }
    WaitStablePump& Wait() { return *GM().waitStablePump; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            ++frame;
        }
    }
    // Loaded with the special goals shown, settled and ready for a drag; no refill unless asked (a
    // board cleared whole and never refilled has no move left and ends the level).
    void Ready(const std::string& picture, const std::vector<int>& shownKinds = {}, bool refill = false) {
        Load(picture);
        KeepPlaying();
        for (int kind : shownKinds)
            level->missionDatas->push_back(
                {static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_SPECIALJEWEL), kind, 99});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        GM().tutorialHandler = engine::Ref<TutorialHandler>(tutorial);
        tutorial->NextTutorial();
        items->SetSelectedItem(GAME_ITEM::NONE);
        if (!refill) level->defaultSpawnColumn = std::vector<int>{};
        Play();
        ASSERT_TRUE(RunUntilIdle());
        GM().moves = 0;
        GM().ExtraMoves = 0;
        journal.clear();
        goalKeys.clear();
        rainbowQuests = 0;
        frame = 0;
    }
    Cells DestroyedCells() const {
        Cells out;
        for (const auto& [pt, list] : journal) out.insert(pt);
        return out;
    }
    Cells CellsOf(const std::string& mark) {
        Cells out;
        for (Board* bd : GM().Boards())
            if (Mark(bd->X(), bd->Y()) == mark) out.insert(bd->PT());
        return out;
    }
    Cells Filled() {
        Cells out;
        for (Board* bd : GM().Boards())
            if (bd->IsFilled()) out.insert(bd->PT());
        return out;
    }
    int Counted(const std::string& key) const {
        return static_cast<int>(std::count(goalKeys.begin(), goalKeys.end(), key));
    }
    // The match step on a board whose only flagged cell is `offered`, the hits played out with no
    // step running.
    void MatchAt(const std::string& picture, Point offered) {
        Load(picture);
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
        At(offered.x, offered.y).IsNeedMatchCheck(true);
        GM().matchPump->Next();
        Step(40);
    }

    TutorialHandler* tutorial = nullptr;
    support::TestBlocker* blocker = nullptr;
    engine::Subscription destroys;
    engine::Subscription goalEvents;
    std::map<Point, std::vector<Destroyed>, ByCell> journal;
    std::vector<std::string> goalKeys;
    int rainbowQuests = 0;
    int frame = 0;
};

// The cells at Chebyshev distance r from c.
Cells Ring(Point c, int r) {
    Cells out;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (std::max(std::abs(x - c.x), std::abs(y - c.y)) == r) out.insert({x, y});
    return out;
}

TEST_F(SpecialFiveTest, ARunOfFiveLeavesARainbowOfColourZeroAndFourDoNot) {
    struct Case {
        const char* name;
        const char* picture;  // the bottom rows
        Point offered;
        std::string born;  // the offered cell's mark after the match
    } cases[] = {
        {"a row of five",
         "g b g b g b g b g\n"
         "b g b g b g b g b\n"
         "g b g b g b g b g\n"
         "y y y y y g b g b",
         {2, 0},
         "4:r"},
        {"a column of five",
         "o b o p o p o p o\n"
         "p b p o p o p o p\n"
         "o b o p o p o p o\n"
         "p b p o p o p o p\n"
         "o b o p o p o p o",
         {1, 0},
         "4:r"},
        {"a T whose bar is five",
         "g b g b g b g b g\n"
         "b g p g b g b g b\n"
         "g b p b g b g b g\n"
         "p p p p p g b g b",
         {2, 0},
         "4:r"},
        {"a plus whose row is five",
         "g b g o g b g b g\n"
         "o o o o o b g b g\n"
         "g b g o g b g b g\n"
         "b g b g b g b g b",
         {3, 2},
         "4:r"},
        {"a row of four makes no rainbow",
         "g b g b g b g b g\n"
         "b g b g b g b g b\n"
         "g b g b g b g b g\n"
         "y y y y g b g b g",
         {1, 0},
         "2:y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchAt(c.picture, c.offered);
        EXPECT_EQ(Mark(c.offered.x, c.offered.y), c.born);
    }
}

// The single power draws its colour from the board: each matchable piece is equally likely to
// decide, so a colour comes up as often as it stands there.
TEST_F(SpecialFiveTest, TheSinglePowerClearsOneColourDrawnInProportionToTheBoard) {
    std::string picture;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) picture += std::string(1, "rgb"[(x + 2 * y) % 3]) + " ";
        picture += '\n';
    }
    Load(picture);  // no run: 27 green, 27 blue and 26 red round the rainbow
    At(4, 4).ResetPiece(&Rainbow(), 0);
    std::map<int, int> drawn;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) ++drawn[GM().GetExistColorIndex()];
    for (int color : {0, 2, 3}) EXPECT_NEAR(drawn[color] / double(draws), 1 / 3.0, 0.04) << color;
    EXPECT_EQ(drawn.size(), 3u);

    // Fired by a hit with the flag: the drawn colour's stable pieces go, and the rainbow.
    engine::UniformRandom::Seed(3);
    const int next = GM().GetExistColorIndex();
    Cells expected{{4, 4}};
    for (Board* bd : GM().Boards())
        if (Mark(bd->X(), bd->Y()) == std::string(1, support::kColorLetters[static_cast<size_t>(next)]))
            expected.insert(bd->PT());
    engine::UniformRandom::Seed(3);
    At(4, 4).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    Step(150);
    EXPECT_EQ(DestroyedCells(), expected);
    EXPECT_EQ(rainbowQuests, 1);
    for (const auto& [pt, list] : journal)
        if (pt != Point(4, 4)) {
            EXPECT_EQ(list[0].hitPD, &Rainbow()) << pt.ToString();
        }

    // Without the flag (a plain hit, a forced removal) it just goes.
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        Load(picture);
        journal.clear();
        At(4, 4).ResetPiece(&Rainbow(), 0);
        if (forced)
            At(4, 4).RemovePiece(true);
        else
            At(4, 4).Hit(false, false, 0, false, nullptr, false, -1, nullptr);
        Step(120);
        EXPECT_FALSE(At(4, 4).IsFilled());
        EXPECT_EQ(Filled().size(), 80u);
        EXPECT_EQ(journal.size(), forced ? 0u : 1u);
    }
}

// Rainbow + plain piece: one beam a 0.05 s step from the frame after the drag's end, each target
// destroyed 0.35 s after its beam, the partner hit 0.25 s after the sweep; the wait step is held
// until the splash hits round every swept cell and the rainbow's own cell are done.
TEST_F(SpecialFiveTest, RainbowPlusPlainSweepsInBoardOrderSplashesAndHoldsTheWaitStep) {
    // Reds at (0,0), (3,0), (6,0) and the partner (5,1); a lock beside one of them takes its splash.
    const std::string picture = R"(
        g b g b g b g b g
        b g b g b g b g b
        g b g b g b g b g
        b g b g b g b g b
        g b g b g b g b g
        b g b g b g b g b
        g b g b g b g b g
        b g b g b g b g b
        r y b r g b r y b
    )";
    Ready(picture);
    // Blockers take splashes: one beside a swept red, one beside the rainbow's cell, one far off
    // and a caged one.
    for (Point p : {Point{3, 1}, Point{4, 2}, Point{8, 8}, Point{7, 0}}) At(p.x, p.y).ResetPiece(blocker, 0);
    support::Cage(At(7, 0));  // a caged blocker beside a swept red keeps its splash out
    At(4, 1).ResetPiece(&Rainbow(), 0);
    At(5, 1).ResetPiece(GM().GetPieceDefinition(PT::NORMAL), 0);
    ASSERT_TRUE(RunUntilIdle());
    journal.clear();
    frame = 0;
    GM().DragFromHere({4, 1}, {5, 1});
    Step(14);  // the fly-in of 0.2 s has ended
    ASSERT_EQ(GM().pump, &Wait());
    EXPECT_FLOAT_EQ(Wait().MinWaitTime, 0.3f);
    EXPECT_EQ(Wait().PumpLock, 1);
    bool settled = false;
    int released = -1;
    for (int i = 0; i < 300 && !settled; ++i) {
        if (Wait().PumpLock > 0) {
            EXPECT_EQ(GM().pump, &Wait());
        }
        Step();
        if (released < 0 && Wait().PumpLock == 0) released = frame;
        settled = GM().IsStable();
    }
    ASSERT_TRUE(settled);
    EXPECT_EQ(DestroyedCells(), (Cells{{0, 0}, {3, 0}, {6, 0}, {5, 1}, {3, 1}, {4, 2}}));
    // The beams follow board order, the targets go 0.35 s after theirs.
    const int start = journal.at({0, 0})[0].frame;
    EXPECT_EQ(journal.at({3, 0})[0].frame - start, 3);
    EXPECT_EQ(journal.at({6, 0})[0].frame - start, 6);
    EXPECT_EQ(journal.at({0, 0})[0].hitPD, &Rainbow());
    // The partner, no target (the beams start at its cell), goes by the hit 0.25 s after the last
    // beam's step; the splashes follow and the hold is given back in the same step.
    const int partner = journal.at({5, 1})[0].frame - start;
    EXPECT_GE(partner, 2);
    EXPECT_LE(partner, 4);
    EXPECT_EQ(journal.at({5, 1})[0].hitPD, &Rainbow());
    for (Point p : {Point{3, 1}, Point{4, 2}}) {
        EXPECT_EQ(journal.at(p)[0].hitPD, nullptr);
        EXPECT_EQ(journal.at(p)[0].frame, journal.at({5, 1})[0].frame);
    }
    // The hold goes with the routine's step after the partner's delayed hit, at most a frame later.
    EXPECT_GE(released, journal.at({5, 1})[0].frame);
    EXPECT_LE(released, journal.at({5, 1})[0].frame + 1);
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_EQ(Wait().PumpLock, 0);
}

// A plain piece dragged onto a rainbow is one of the sweep's targets and then takes the partner hit
// as well, so its cell loses two shade layers; the rainbow dragged onto it hits it once.
TEST_F(SpecialFiveTest, APlainPieceDraggedOntoARainbowIsHitTwice) {
    struct Case {
        const char* name;
        Point from, to;
        size_t shadeHits;
    } cases[] = {{"the plain piece dragged", {5, 1}, {4, 1}, 2}, {"the rainbow dragged", {4, 1}, {5, 1}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready(WithMark(WithMark(kFullWithoutRun, {4, 1}, "S:r"), {5, 1}, "y"));
        support::Journal shade;
        auto layer = std::make_shared<support::TestShade>(shade);
        At(5, 1).SetLayer(Board::LAYER::SHADE, layer);
        GM().DragFromHere(c.from, c.to);
        ASSERT_TRUE(RunUntilIdle(900));
        EXPECT_EQ(shade.size(), c.shadeHits) << support::Joined(shade);
        At(5, 1).SetLayer(Board::LAYER::SHADE, nullptr);
    }
}

// Every pairing of a rainbow through the drag, both orders: the rainbow's rule object acts, the
// wait it returns, the cells the combination destroys, the goals it counts (50 each where shown)
// and a board that settles with the wait step free.
TEST_F(SpecialFiveTest, EveryPairingWithARainbowInBothDragOrders) {
    const Point rb{4, 4}, pt{5, 4};  // (5,4) is red on the full board
    enum class Kind { Plain, Line, Bomb, X, Rainbow };
    struct Case {
        const char* partner;
        Kind kind;
        float wait;
        std::map<std::string, int> goals;  // key -> counts
    };
    const std::vector<Case> cases = {
        {"r", Kind::Plain, 0.3f, {{"COLLECT_SPECIALJEWEL_7", 1}}},
        {"H:r", Kind::Line, 2.0f, {{"COLLECT_SPECIALJEWEL_7", 1}, {"COLLECT_SPECIALJEWEL_3", 1}}},
        {"V:r", Kind::Line, 2.0f, {{"COLLECT_SPECIALJEWEL_7", 1}, {"COLLECT_SPECIALJEWEL_3", 1}}},
        {"B:r", Kind::Bomb, 2.0f, {{"COLLECT_SPECIALJEWEL_7", 1}, {"COLLECT_SPECIALJEWEL_6", 1}}},
        {"X:r", Kind::X, 2.0f, {{"COLLECT_SPECIALJEWEL_7", 1}}},
        {"S:r", Kind::Rainbow, 2.0f, {{"COLLECT_SPECIALJEWEL_7", 2}, {"COLLECT_SPECIALJEWEL_8", 1}}},
    };
    for (const Case& c : cases) {
        for (bool rainbowDragged : {true, false}) {
            SCOPED_TRACE(std::string(c.partner) +
                         (rainbowDragged ? ", rainbow dragged" : ", partner dragged"));
            const std::string picture = WithMark(WithMark(kFullWithoutRun, rb, "S:r"), pt, c.partner);
            const Cells reds = [&] {
                Load(picture);
                Cells out;
                for (Board* bd : GM().Boards())
                    if (Mark(bd->X(), bd->Y()) == "r") out.insert(bd->PT());
                return out;
            }();
            // The overlay shows a few goals only: the case's own.
            std::vector<int> shownKinds;
            for (const auto& [key, count] : c.goals)
                shownKinds.push_back(std::stoi(key.substr(key.rfind('_') + 1)));
            int64_t gained[2] = {0, 0};
            for (int shown = 0; shown < 2; ++shown) {
                LSCommon::LSTool::Seed(5);
                engine::UniformRandom::Seed(11);
                Ready(picture, shown ? shownKinds : std::vector<int>{}, c.kind == Kind::Rainbow);
                const int64_t before = GM().Score();
                const Point from = rainbowDragged ? rb : pt, to = rainbowDragged ? pt : rb;
                GM().DragFromHere(from, to);
                // Up to the first drop step: what the combination itself destroyed.
                std::map<std::string, Cells> lastConverted;
                bool dropped = false;
                for (int i = 0; i < 900 && !dropped; ++i) {
                    if (GM().pump == &Wait())
                        for (const char* m : {"1:r", "2:r", "36:r", "35:r"}) lastConverted[m] = CellsOf(m);
                    Step();
                    if (i == 14) {
                        EXPECT_EQ(GM().pump, &Wait());
                        EXPECT_FLOAT_EQ(Wait().MinWaitTime, c.wait);
                        EXPECT_EQ(rainbowQuests, 1);
                    }
                    dropped = GM().pump == GM().dropPump.get();
                }
                ASSERT_TRUE(dropped);
                Cells expected;
                switch (c.kind) {
                    case Kind::Plain:
                        expected = reds;
                        expected.insert(pt);
                        break;
                    case Kind::Line:
                        // Every red became a line piece; each cleared its row or column.
                        EXPECT_EQ(lastConverted["1:r"].size() + lastConverted["2:r"].size(), reds.size() + 1);
                        for (Point p : lastConverted["1:r"])
                            for (int x = 0; x < 9; ++x) expected.insert({x, p.y});
                        for (Point p : lastConverted["2:r"])
                            for (int y = 0; y < 9; ++y) expected.insert({p.x, y});
                        break;
                    case Kind::Bomb:
                        EXPECT_EQ(lastConverted["36:r"].size(), reds.size() + 1);
                        for (Point p : lastConverted["36:r"]) {
                            expected.insert(p);
                            for (Point n : {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1},
                                            Point{p.x, p.y - 1}})
                                if (n.x >= 0 && n.x < 9 && n.y >= 0 && n.y < 9) expected.insert(n);
                        }
                        break;
                    case Kind::X:
                        EXPECT_EQ(lastConverted["35:r"].size(), reds.size() + 1);
                        for (Point p : lastConverted["35:r"]) {
                            expected.insert(p);
                            for (int d = 1; d <= 2; ++d)
                                for (Point n : {Point{p.x + d, p.y + d}, Point{p.x - d, p.y + d},
                                                Point{p.x - d, p.y - d}, Point{p.x + d, p.y - d}})
                                    if (n.x >= 0 && n.x < 9 && n.y >= 0 && n.y < 9) expected.insert(n);
                        }
                        break;
                    case Kind::Rainbow:
                        for (int y = 0; y < 9; ++y)
                            for (int x = 0; x < 9; ++x) expected.insert({x, y});
                        expected.erase(pt);
                        break;
                }
                // The rainbow leaves without a destroy of its own (a forced removal), from the cell
                // the pairings with a special put it in, the drag's first.
                const bool placed = c.kind == Kind::Line || c.kind == Kind::Bomb || c.kind == Kind::X;
                expected.erase(placed ? from : rb);
                if (c.kind == Kind::Rainbow) expected.erase(pt);
                EXPECT_EQ(DestroyedCells(), expected);
                ASSERT_TRUE(RunUntilIdle(1200));
                Step(120);  // the last goal icons' flight
                if (shown) {
                    for (const auto& [key, count] : c.goals) EXPECT_EQ(Counted(key), count) << key;
                }
                EXPECT_EQ(Wait().PumpLock, 0);
                EXPECT_EQ(GM().Moves(), 1);
                gained[shown] = GM().Score() - before;
            }
            int counts = 0;
            for (const auto& [key, count] : c.goals) counts += count;
            EXPECT_EQ(gained[1] - gained[0], 50 * counts);
        }
    }
}

// Rainbow + line: seeded directions, the same on every run; the X piece and the locked red are
// neither turned nor collected, and nothing goes before the board is idle.
TEST_F(SpecialFiveTest, RainbowPlusLineTurnsTheColourIntoReproducibleLinesThatFireOnceIdle) {
    std::string picture = WithMark(WithMark(kFullWithoutRun, {4, 4}, "S:r"), {5, 4}, "H:r");
    picture = WithMark(picture, {0, 8}, "X:r");
    picture = WithMark(picture, {6, 0}, "L1r");
    std::vector<std::string> runs[2];
    for (auto& kinds : runs) {
        LSCommon::LSTool::Seed(42);
        Ready(picture);
        GM().DragFromHere({4, 4}, {5, 4});
        Step(12);
        // Converted one by one, 0.05 s apart; the board holds still meanwhile.
        Step(60);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(Wait().PumpLock, 1);
        for (Board* bd : GM().Boards())
            if (bd->IsFilled() &&
                (bd->PD()->pieceType == PT::HORIZONTAL || bd->PD()->pieceType == PT::VERTICAL))
                kinds.push_back(bd->PT().ToString() + Mark(bd->X(), bd->Y()));
        EXPECT_EQ(Mark(0, 8), "5:r");
        EXPECT_EQ(Mark(6, 0), "L1r");
        // Fired together in the first idle frame.
        int idleFrame = -1;
        for (int i = 0; i < 200 && journal.empty(); ++i) {
            Step();
            if (idleFrame < 0 && GM().IsStable()) idleFrame = frame;
        }
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(idleFrame, frame);
        EXPECT_EQ(Wait().PumpLock, 0);
        EXPECT_TRUE(RunUntilIdle(1200));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_GE(runs[0].size(), 8u);
    // Both directions come up.
    const auto horizontal = std::count_if(runs[0].begin(), runs[0].end(),
                                          [](const std::string& s) { return s.ends_with("1:r"); });
    EXPECT_GT(horizontal, 0);
    EXPECT_LT(horizontal, static_cast<long>(runs[0].size()));
}

// Rainbow + bomb turns the colour's normal pieces into rainbow bombs of the colour, each hitting its
// four neighbours and counting the bomb goal; rainbow + X turns them into rainbow X pieces of colour
// 0 and collects a locked red without turning it; it takes no hold on the wait step.
TEST_F(SpecialFiveTest, RainbowPlusBombAndPlusXSpreadTheirSmallPieces) {
    struct Case {
        const char* partner;
        const char* small;
        int lock;  // the hold it takes; the bomb's also collects the red line piece
    } cases[] = {{"B:r", "36:r", 1}, {"X:r", "35:r", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        std::string picture = WithMark(WithMark(kFullWithoutRun, {4, 4}, "S:r"), {5, 4}, c.partner);
        picture = WithMark(WithMark(picture, {6, 0}, "L1r"), {0, 8}, "H:r");
        Ready(picture, {4});
        const size_t reds = CellsOf("r").size();
        GM().DragFromHere({4, 4}, {5, 4});
        Step(90);
        EXPECT_EQ(CellsOf(c.small).size(), reds + 1);
        EXPECT_EQ(Wait().PumpLock, c.lock);
        EXPECT_EQ(Mark(6, 0), "L1r");
        EXPECT_EQ(Mark(0, 8), "1:r");
        for (int i = 0; i < 200 && journal.empty(); ++i) Step();
        // The chain's own frame: the line piece went with the bomb's chain, not with the X's.
        EXPECT_EQ(Mark(0, 8) == "1:r", c.lock == 0) << Mark(0, 8);
        Step(30);
        // The locked red went with the X's chain (the lock took the destroy); not with the bomb's.
        EXPECT_EQ(Mark(6, 0).substr(0, 1) == "L", c.lock == 1) << Mark(6, 0);
        EXPECT_TRUE(RunUntilIdle(1200));
        EXPECT_EQ(Counted("COLLECT_SPECIALJEWEL_4"), c.lock ? static_cast<int>(reds + 1) : 0);
    }
}

// Rainbow + rainbow: every cell but the partner's is hit, ring r at 1 + 0.1 (r - 1) s from the
// drag's end; at the centre four rings, at a corner all eight.
TEST_F(SpecialFiveTest, RainbowPlusRainbowHitsRingByRingFromThePartnersCell) {
    struct Case {
        Point from, to;
        int rings;
    } cases[] = {{{4, 3}, {4, 4}, 4}, {{1, 0}, {0, 0}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.ToString());
        Ready(WithMark(WithMark(kFullWithoutRun, c.from, "S:r"), c.to, "S:r"), {}, true);
        GM().DragFromHere(c.from, c.to);
        int merged = -1;
        for (int i = 0; i < 20 && merged < 0; ++i) {
            Step();
            if (GM().pump == &Wait()) merged = frame;
        }
        ASSERT_GE(merged, 0);
        EXPECT_EQ(Wait().PumpLock, 0);
        // Up to the first drop step, which refills the board.
        for (int i = 0; i < 400 && GM().pump != GM().dropPump.get(); ++i) Step();
        ASSERT_EQ(GM().pump, GM().dropPump.get());
        for (int r = 1; r <= 8; ++r) {
            for (Point p : Ring(c.to, r)) {
                if (p == c.from) continue;
                ASSERT_EQ(journal.count(p), 1u) << p.ToString();
                const float at = static_cast<float>(journal.at(p)[0].frame - merged) * kFrame;
                EXPECT_NEAR(at, 1.0f + 0.1f * static_cast<float>(r - 1), 2 * kFrame + 1e-3f) << p.ToString();
            }
            if (r > c.rings) {
                EXPECT_TRUE(Ring(c.to, r).empty());
            }
        }
        EXPECT_EQ(journal.count(c.to), 0u);
        EXPECT_EQ(journal.count(c.from), 0u);
        EXPECT_TRUE(RunUntilIdle(1200));
    }
}

// Two lock-taking routines: the wait step holds until the later one ends; rainbow + X's chain takes
// and gives back nothing; a reset or the end of the game clears the count and voids the old holds.
TEST_F(SpecialFiveTest, TheCountedHoldKeepsTheWaitStepUntilTheLastRoutineEnds) {
    // Two reds far from one another, and many blues: the blue sweep runs much longer.
    std::string picture;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) picture += (x + y) % 2 ? "b " : "g ";
        picture += '\n';
    }
    picture = WithMark(WithMark(picture, {0, 0}, "S:r"), {1, 0}, "r");
    picture = WithMark(WithMark(picture, {8, 8}, "S:r"), {7, 8}, "b");
    picture = WithMark(WithMark(picture, {4, 4}, "X:p"), {5, 4}, "S:r");
    picture = WithMark(picture, {8, 0}, "r");
    Load(picture);
    KeepPlaying();
    Play();
    GM().pump = &Wait();
    Wait().MinWaitTime = 0;
    SpecialFive& rainbow = Rainbow();
    // Short: one red target; long: every blue.
    rainbow.StartRoutine(
        rainbow.CoPerformRainbowPower(&At(0, 0), &At(1, 0), At(0, 0).Piece(), At(1, 0).Piece()));
    rainbow.StartRoutine(
        rainbow.CoPerformRainbowPower(&At(8, 8), &At(7, 8), At(8, 8).Piece(), At(7, 8).Piece()));
    EXPECT_EQ(Wait().PumpLock, 2);
    // Rainbow + X meanwhile: its chain neither takes nor releases.
    rainbow.PerformRainbowXPower(&At(4, 4), 5);
    int firstOut = -1, lastOut = -1, handed = -1;
    for (int i = 0; i < 600 && handed < 0; ++i) {
        Step();
        if (firstOut < 0 && Wait().PumpLock == 1) firstOut = frame;
        if (lastOut < 0 && Wait().PumpLock == 0) lastOut = frame;
        if (GM().pump != &Wait()) handed = frame;
        EXPECT_GE(Wait().PumpLock, 0);
    }
    ASSERT_GT(firstOut, 0);
    EXPECT_GT(lastOut, firstOut + 60);
    // The X's chain woke 1.3 s (78 frames) in and gave nothing back: the blue sweep held on.
    EXPECT_GT(lastOut, 100);
    EXPECT_GE(handed, lastOut);
    // The X's chain went off in the frame the wait step handed back, not before.
    EXPECT_EQ(Mark(4, 4), ".");

    // Holds from before a reset or an ended game give back nothing afterwards.
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        const uint64_t old = Wait().TakePumpLock();
        if (ended)
            GM().EndGame(GAMEOVER_REASON::MOVE);
        else
            Wait().ResetPump();
        EXPECT_EQ(Wait().PumpLock, 0);
        const uint64_t now = Wait().TakePumpLock();
        Wait().ReleasePumpLock(old);
        EXPECT_EQ(Wait().PumpLock, 1);
        Wait().ReleasePumpLock(now);
        Wait().ReleasePumpLock(now);
        EXPECT_EQ(Wait().PumpLock, 0);
    }
}

// A combination cut short by a reset leaves the new level alone and the count at zero.
TEST_F(SpecialFiveTest, ARoutineOfAnOldLevelNeverLeavesTheCountRaised) {
    for (const char* partner : {"r", "H:r", "B:r"}) {
        SCOPED_TRACE(partner);
        Ready(WithMark(WithMark(kFullWithoutRun, {4, 4}, "S:r"), {5, 4}, partner));
        GM().DragFromHere({4, 4}, {5, 4});
        Step(30);
        EXPECT_EQ(Wait().PumpLock, 1);
        GameManager::NextLevelGeneration();
        Wait().ResetPump();
        Wait().TakePumpLock();  // a routine of the new level
        journal.clear();
        Step(300);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(Wait().PumpLock, 1);
        Wait().ResetPump();
    }
}

// Hints: the move that makes a rainbow beats an earlier bomb move; with no run move, a rainbow next
// to a normal piece is the hint.
TEST_F(SpecialFiveTest, HintsPreferTheRainbowMoveAndShowARainbowBesideANormalPiece) {
    Load(R"(
        . . b . . . . . .
        b b y b b . . . .
        . . . . . . . . .
        . . r . . . . . .
        r r g r . . . . .
    )");
    GM().suggestDirection = SLF_DIRECTION::NONE;
    std::vector<Board*> hint = GM().GetBigSuggestablePieces();
    ASSERT_EQ(hint.size(), 5u);
    EXPECT_EQ(hint.back()->PT(), Point(2, 4));
    EXPECT_EQ(GM().suggestDirection, SLF_DIRECTION::DOWN);

    Load(R"(
        . . . . . . . . .
        g b S:r y . . . . .
        r y g b . . . . .
    )");
    hint = GM().GetBigSuggestablePieces();
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0]->PT(), Point(2, 0));
    EXPECT_EQ(hint[1]->PT(), Point(2, 1));
    Board* from = nullptr;
    Board* to = nullptr;
    ASSERT_TRUE(GM().GetSuggestedMove(from, to));
    EXPECT_TRUE(GM().IsCombinable(from, to));
}

}  // namespace
