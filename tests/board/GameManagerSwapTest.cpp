// The player's drag: its guards, the plain swap with and without a run, the swipe booster and the
// dispatch to a combination of two pieces whose rule objects combine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/PieceDefinition.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "screens/ItemHandler.h"
#include "screens/TutorialHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using GS = SLF_GAMESTATE;

using support::kFullWithoutRun;
using support::WithMark;
// The tests lean on particular marks in this picture: g at (1,0), which a swap with (1,1) turns
// into r and a run, and o at (4,4) beside r at (5,4), whose swap makes no run. A change to the
// picture has to keep these.
constexpr const char* kBoard = kFullWithoutRun;

// A null board gives "none", so a piece without an owner shows up as text in the journal instead
// of stopping the test.
std::string Name(const Board* bd) {
    return bd ? bd->PT().ToString() : "none";
}

// A rule object that says whether it combines and what its combination power did, in a journal.
class Combiner : public PieceDefinition {
  public:
    // Not owned. It points at the fixture's journal and is dereferenced without a check, so it has
    // to be set before the rule object is asked anything.
    std::vector<std::string>* journal = nullptr;
    std::string letter;
    bool combines = false;
    // Handed back as the length of the power; the combination test expects to find this 0.5 again
    // as the wait step's minimum time.
    float powerTime = 0.5f;

    bool IsSpecial() const override { return true; }
    // The question is written down before the answer is given, so a refusal leaves a trace too,
    // and the journal shows who was asked and in which order.
    bool IsCombinable(GamePiece*, GamePiece*) override {
        journal->push_back(letter + " asked");
        return combines;
    }
    // Moves() is read at the moment the power runs, so the entry itself tells whether the move had
    // been counted by then. The owners of gp and other show which piece was passed in which role.
    float PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) override {
        GameManager* gm = from->GM();
        journal->push_back(letter + " power from " + Name(from) + " to " + Name(to) + " gp " +
                           Name(gp->Owner()) + " other " + Name(other->Owner()) + " moves " +
                           std::to_string(gm->Moves()));
        return powerTime;
    }
};

class GameManagerSwapTest : public support::BoardTest {
  protected:
    GameManagerSwapTest() {
        support::OnlyNormalKind(*pieceManager);
        auto* normal = pieceManager->GetComponent<NormalPiece>();
        // Each special kind is fallable, destroyable and switchable like a plain piece and borrows
        // the normal kind's view template, so a drag can be refused or accepted only for the
        // reason a test sets up.
        auto add = [&](PieceDefinition::PieceType type, const char* letter, bool combines) {
            auto* kind = pieceManager->AddComponent<Combiner>();
            kind->pieceType = type;
            kind->journal = &journal;
            kind->letter = letter;
            kind->combines = combines;
            kind->isFallable = true;
            kind->isDestroyable = true;
            kind->isSwitchable = true;
            if (normal) kind->viewTemplate = normal->viewTemplate;
        };
        // A line combines only with lines; the bomb and the rainbow with anything.
        add(PieceDefinition::PieceType::HORIZONTAL, "H", false);
        add(PieceDefinition::PieceType::BOMB, "B", true);
        add(PieceDefinition::PieceType::SPECIAL_FIVE, "S", true);
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        // The text carries the move count at the time of the event: "move 1" follows a counted
        // move, "move 0" an event raised without one. The lambda holds this, and the subscription
        // is kept as a member of the same fixture.
        moveEvents = SLFRelay::OnPlayerMove.Subscribe([this] {
            ++playerMoves;
            journal.push_back("move " + std::to_string(GM().Moves()));
        });
    }

    // The board loaded and ready for a drag, without the step routine: idle, PLAY, input allowed.
    void Ready(const std::string& picture = kBoard) {
        Load(picture);
        KeepPlaying();
        GM().tutorialHandler = engine::Ref<TutorialHandler>(tutorial);
        // The current step is set by hand because no step routine runs here to reach the idle
        // step.
        GM().pump = GM().idlePump.get();
        GM().State(GS::PLAY);
        GM().CanMove(true);
        // Several tests call this in a loop on the same manager, so the move counts, the selected
        // item and the tutorial step left by the previous case are put back here.
        GM().moves = 0;
        GM().ExtraMoves = 0;
        items->SetSelectedItem(GAME_ITEM::NONE);
        tutorial->NextTutorial();
        // Cleared last, so that events raised by the setup above do not count towards the test.
        playerMoves = 0;
        journal.clear();
    }
    // The same with the step routine running and the board settled; no refill, so no cascade.
    void Playing(const std::string& picture = kBoard) {
        Ready(picture);
        level->defaultSpawnColumn = std::vector<int>{};
        Play();
        // A failed ASSERT leaves this helper but not the test that called it. The failure is
        // recorded, and the test goes on with counters that were not cleared.
        ASSERT_TRUE(RunUntilIdle());
        playerMoves = 0;
        journal.clear();
    }

    // The cell must hold a piece with a view, since neither is checked. The drag tests can ask
    // this of a cell in mid-swap because the views travel before the pieces change cells.
    engine::Vector3 ViewAt(Point pt) { return At(pt.x, pt.y).Piece()->GO()->transform().position(); }
    bool ViewHome(Point pt) { return (ViewAt(pt) - At(pt.x, pt.y).Position()).Length() < 1e-4f; }

    std::vector<std::string> journal;
    TutorialHandler* tutorial = nullptr;
    engine::Subscription moveEvents;
    int playerMoves = 0;
};

// Each refused case breaks one condition and leaves the others holding. The number of tutorial
// questions places the broken guard in the order: 0 means the drag was refused before the tutorial
// was asked, 1 means the tutorial was asked and the refusal came from it or from a later guard.
TEST_F(GameManagerSwapTest, TheDragGuardsRefuseSilentlyInTheirOrder) {
    const Point a{1, 0}, b{1, 1};  // a move that makes a run
    struct Case {
        const char* name;
        std::string picture;
        std::function<void()> arrange;
        Point to;
        int tutorialAsks;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"the current step is not the idle step", kBoard, [this] { GM().pump = GM().waitStablePump.get(); },
         b, 0, false},
        {"the state is not PLAY", kBoard, [this] { GM().State(GS::PAUSE); }, b, 0, false},
        {"a cell is not STABLE", kBoard, [this] { At(7, 7).UnstableCount(1); }, b, 0, false},
        {"canMove is clear", kBoard, [this] { GM().CanMove(false); }, b, 0, false},
        {"the moves are used up, extra moves counted", kBoard,
         [this] {
             // Twelve moves with two extra moves is the refused edge. The later case with eleven
             // is accepted, so the two together pin the limit to a single move.
             GM().ExtraMoves = 2;
             GM().moves = 12;
         },
         b, 0, false},
        {"the target lies outside the board", kBoard, [] {}, {1, -1}, 0, false},
        {"the tutorial refuses the pair", kBoard,
         [this] {
             // Replaces the step for a and b that the loop has just shown, so the tutorial is
             // asked once and says no.
             tutorial->ShowStep({{4, 4}, {5, 4}});
         },
         b, 1, false},
        {"the target cell is empty", WithMark(kBoard, b, "."), [] {}, b, 1, false},
        {"the target cell is caged", kBoard, [this] { support::Cage(At(1, 1)); }, b, 1, false},
        {"the target cell is locked", WithMark(kBoard, b, "Lr"), [] {}, b, 1, false},
        {"the hammer is selected", kBoard,
         [this] {
             items->SetSelectedItem(GAME_ITEM::HAMMER);
             GM().pump = GM().idlePump.get();  // past the wait-stable step that arming makes current
         },
         b, 1, false},
        {"one move left with the extra moves", kBoard,
         [this] {
             // The accepted neighbour of the used-up case above: one move fewer, the same extra
             // moves.
             GM().ExtraMoves = 2;
             GM().moves = 11;
         },
         b, 1, true},
        {"everything holds", kBoard, [] {}, b, 1, true},
    };
    for (const Case& c : cases) {
        Ready(c.picture);
        // A tutorial step that allows the pair: it is asked only once the earlier guards pass.
        tutorial->ShowStep({a, b});
        // The tutorial's counter runs on through the cases, so only the difference is compared.
        const int asksBefore = tutorial->CanMoveAsks();
        // Runs after Ready and after the allowing tutorial step, because a case may overwrite
        // either of them.
        c.arrange();
        // Read after the arrangement, since two of the cases set the move count themselves.
        const int movesBefore = GM().moves;
        GM().DragFromHere(a, c.to);
        EXPECT_EQ(tutorial->CanMoveAsks() - asksBefore, c.tutorialAsks) << c.name;
        // Six frames are enough to see an accepted view away from its cell and too few for it to
        // have arrived.
        Frames(6);
        // Refused before any motion: no cell changed state and no view left its cell.
        EXPECT_EQ(!ViewHome(a), c.accepted) << c.name;
        EXPECT_TRUE(At(a.x, a.y).IsStable()) << c.name;
        // Time for an accepted swap to land. No step routine runs, so the finished run is not
        // cleared and the r at (1,0) can still be read.
        Frames(30);
        EXPECT_EQ(GM().moves - movesBefore, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(playerMoves, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(Mark(1, 0), c.accepted ? "r" : "g") << c.name;
        // Takes back the count set by the "not STABLE" case, so it cannot hold up the next one.
        At(7, 7).UnstableCount(0);
    }
}

// A swap that makes no run puts both cells in SWAP for the whole trip, unlike an accepted swap,
// whose cells stay STABLE while the views travel.
TEST_F(GameManagerSwapTest, ASwapWithoutARunGoesThereAndBackAndCountsNothing) {
    Playing();
    GM().DragFromHere({4, 4}, {5, 4});
    EXPECT_EQ(At(4, 4).State(), Board::STATE::SWAP);
    EXPECT_EQ(At(5, 4).State(), Board::STATE::SWAP);
    Frames(11);  // near the far end of the motion
    EXPECT_LT((ViewAt({4, 4}) - At(5, 4).Position()).Length(), 0.25f * CellSize());
    bool matchStep = false;
    // The wait may end only after 31 frames, because the board could look settled before the
    // pieces have come back and been checked. The bound of 120 keeps a board that does not settle
    // from hanging the test.
    for (int i = 0; i < 120 && !(GM().IsStable() && GM().IsFinishDropAndMatch() && i > 30); ++i) {
        Frames(1);
        // Sampled after every frame, as the match step may be current for a very short time.
        matchStep = matchStep || GM().pump->State() == PUMP_STATE::MATCH;
    }
    EXPECT_TRUE(matchStep);  // both cells were flagged, and the match step found nothing
    EXPECT_EQ(Mark(4, 4), "o");
    EXPECT_EQ(Mark(5, 4), "r");
    EXPECT_TRUE(ViewHome({4, 4}));
    EXPECT_TRUE(ViewHome({5, 4}));
    EXPECT_EQ(GM().Moves(), 0);
    EXPECT_FALSE(GM().PlayMoved());
    EXPECT_EQ(playerMoves, 0);
}

// Both drag directions over the same pair have to give the same board, whichever of the two pieces
// completes the run.
TEST_F(GameManagerSwapTest, ASwapWithARunTradesThePiecesAndCountsTheMove) {
    struct Case {
        const char* name;
        Point from, to;
    } cases[] = {
        {"the piece that moves into the dragged one's cell makes the run", {1, 0}, {1, 1}},
        {"only the dragged piece makes the run", {1, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        Playing();
        std::vector<std::string> atMove;
        // The marks are taken inside the event because the running step routine clears the run
        // soon after; by the time the frames below have passed, the cells may hold something else.
        auto sub = SLFRelay::OnPlayerMove.Subscribe([&] {
            atMove = {Mark(1, 0), Mark(1, 1), std::to_string(GM().Moves()), GM().PlayMoved() ? "moved" : "-"};
        });
        GM().DragFromHere(c.from, c.to);
        EXPECT_TRUE(At(1, 0).IsStable()) << c.name;  // the cells stay STABLE while the views travel
        Frames(20);
        EXPECT_EQ(atMove, (std::vector<std::string>{"r", "g", "1", "moved"})) << c.name;
        EXPECT_EQ(playerMoves, 1) << c.name;
        ASSERT_TRUE(RunUntilIdle()) << c.name;
        EXPECT_GT(GM().Score(), 0) << c.name;
    }
}

TEST_F(GameManagerSwapTest, ADragWhileAnAcceptedSwapTravelsIsRefused) {
    Playing();
    GM().DragFromHere({1, 0}, {1, 1});
    // Three frames in, the views are still travelling while the cells are STABLE, so the state of
    // the cells alone would not refuse the second drag.
    Frames(3);
    GM().DragFromHere({0, 1}, {1, 1});  // would make a run of its own
    Frames(20);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(GM().Moves(), 1);
    EXPECT_EQ(playerMoves, 1);
}

// The swipe item trades two pieces whatever they are: no run is needed, no combination starts and
// the move count stays at 0, yet the move event is still raised once.
TEST_F(GameManagerSwapTest, TheSwipeBoosterExchangesWithoutARunAndCountsNoMove) {
    struct Case {
        const char* name;
        std::string picture;
        // The marks expected at (4,4) and (5,4) before the exchange. Mark writes special pieces
        // with a number, so the S:r that was loaded reads back as 4:r and B:g as 3:g.
        std::string a, b;
    } cases[] = {
        {"two pieces that make no run", kBoard, "o", "r"},
        {"two pieces that would combine", WithMark(WithMark(kBoard, {4, 4}, "S:r"), {5, 4}, "B:g"), "4:r",
         "3:g"},
    };
    for (const Case& c : cases) {
        Playing(c.picture);
        items->SetSelectedItem(GAME_ITEM::SWIPE);
        Frames(8);  // arming holds the board on its wait-stable step for 0.1 s
        // The use is booked at the drag itself, before the glove flies, and the difference is
        // taken because the counter may carry over from the case before.
        const int spent = items->UsedCount(GAME_ITEM::SWIPE);
        GM().DragFromHere({4, 4}, {5, 4});
        EXPECT_EQ(items->UsedCount(GAME_ITEM::SWIPE) - spent, 1) << c.name;
        // At 60 frames a second 40 frames are about 0.67 s, just short of the 0.7 s start, so
        // nothing may have moved yet.
        Frames(40);  // the glove's flight starts at 0.7 s
        EXPECT_EQ(Mark(4, 4), c.a) << c.name;
        EXPECT_TRUE(ViewHome({4, 4})) << c.name;
        // 56 frames after the drag, about 0.93 s: the pieces have changed cells, but the flight is
        // not over and the item is still selected.
        Frames(16);
        EXPECT_EQ(Mark(4, 4), c.b) << c.name;
        EXPECT_EQ(Mark(5, 4), c.a) << c.name;
        EXPECT_EQ(GM().Moves(), 0) << c.name;
        EXPECT_EQ(playerMoves, 1) << c.name;
        EXPECT_EQ(items->SelectedItem(), GAME_ITEM::SWIPE) << c.name;
        // No rule object was asked whether the pieces combine.
        EXPECT_EQ(journal, (std::vector<std::string>{"move 0"})) << c.name;
        // 76 frames after the drag, about 1.27 s and so past the end of the flight, which is when
        // the item is let go.
        Frames(20);  // the flight ends at 1.2 s
        EXPECT_EQ(items->SelectedItem(), GAME_ITEM::NONE) << c.name;
        EXPECT_TRUE(ViewHome({4, 4})) << c.name;
        EXPECT_TRUE(ViewHome({5, 4})) << c.name;
        ASSERT_TRUE(RunUntilIdle()) << c.name;
    }
}

// The dragged piece's rule object is asked first, and the second one only if the first refuses.
// Whichever agrees performs the power with its own piece as gp, while from and to keep the order
// of the drag.
TEST_F(GameManagerSwapTest, ACombinationAsksTheDraggedPieceFirstAndCountsTheMoveBeforeItsPower) {
    struct Case {
        const char* name;
        std::string picture;
        // The line refuses, so the bomb is asked too; when the bomb is dragged its yes ends the
        // questions.
        std::vector<std::string> asks;
        std::string power;
    } cases[] = {
        {"a line dragged onto a bomb",
         WithMark(WithMark(kBoard, {4, 4}, "H:r"), {5, 4}, "B:g"),
         {"H asked", "B asked"},
         "B power from [4,4] to [5,4] gp [5,4] other [4,4] moves 1"},
        {"a bomb dragged onto a line",
         WithMark(WithMark(kBoard, {4, 4}, "B:g"), {5, 4}, "H:r"),
         {"B asked"},
         "B power from [4,4] to [5,4] gp [4,4] other [5,4] moves 1"},
    };
    for (const Case& c : cases) {
        Playing(c.picture);
        GM().DragFromHere({4, 4}, {5, 4});
        // Checked before a single frame has run: the questions are asked inside the drag call.
        EXPECT_EQ(journal, c.asks) << c.name;
        EXPECT_EQ(At(5, 4).State(), Board::STATE::SWAP) << c.name;
        // Emptied so that the loop below can wait for exactly two new entries, the move and the
        // power.
        journal.clear();
        int frames = 0;
        while (journal.size() < 2 && frames < 60) {
            Frames(1);
            ++frames;
        }
        ASSERT_EQ(journal, (std::vector<std::string>{"move 1", c.power})) << c.name;
        EXPECT_EQ(GM().pump, GM().waitStablePump.get()) << c.name;
        EXPECT_FLOAT_EQ(GM().waitStablePump->MinWaitTime, 0.5f) << c.name;
        EXPECT_TRUE(GM().PlayMoved()) << c.name;
        // The wait step holds the board for the power's time.
        int waited = 0;
        // The power's 0.5 s is 30 frames at 60 a second, hence the lower bound; staying under 120
        // shows that the wait does end.
        while (GM().pump == GM().waitStablePump.get() && waited < 120) {
            Frames(1);
            ++waited;
        }
        EXPECT_GE(waited, 30) << c.name;
        EXPECT_LT(waited, 120) << c.name;
    }
}

}  // namespace
