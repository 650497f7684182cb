// The piece and panel trackers, driven through the engine's pointer path: pointer events injected
// at the cells' world positions, hit-tested against the views' colliders.
#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PieceTracker.h"
#include "board/SLFRelay.h"
#include "engine/input/Input.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using engine::Input;

// (4,4) and (5,4) make no run, so an accepted drag shows as the there-and-back motion: both cells
// SWAP. (5,6) is a plain empty cell.
const std::string kBoard = support::WithMark(support::kFullWithoutRun, {5, 6}, ".");

class PieceTrackerTest : public support::BoardTest {
  protected:
    PieceTrackerTest() {
        PieceTracker::isBeingDragged = false;
        // In front of the board, as the play scene's camera stands: the ray runs along +z.
        camera->transform().SetPosition({0, 0, -10});
        Load(kBoard);
        KeepPlaying();
        GM().pump = GM().idlePump.get();
        GM().State(SLF_GAMESTATE::PLAY);
        GM().CanMove(true);
        subs.push_back(SLFRelay::OnClickPiece.Subscribe([this](Point pt) { pieceClicks.push_back(pt); }));
        subs.push_back(SLFRelay::OnClickPanel.Subscribe([this](Point pt) { panelClicks.push_back(pt); }));
    }
    ~PieceTrackerTest() override { PieceTracker::isBeingDragged = false; }

    engine::Vector3 Cell(Point pt) { return At(pt.x, pt.y).Position(); }
    // One pointer event, handled in the next frame's input phase.
    void Press(Point pt) {
        Input::PressAtWorld(Cell(pt));
        Frames(1);
    }
    void MoveTo(engine::Vector3 world) {
        Input::MoveToWorld(world);
        Frames(1);
    }
    void MoveTo(Point pt) { MoveTo(Cell(pt)); }
    void Release(Point pt) {
        Input::ReleaseAtWorld(Cell(pt));
        Frames(1);
    }
    bool Dragged() { return At(4, 4).State() == Board::STATE::SWAP; }

    std::vector<engine::Subscription> subs;
    std::vector<Point> pieceClicks, panelClicks;
};

TEST_F(PieceTrackerTest, ADragOntoANeighbourReachesTheManager) {
    Press({4, 4});
    EXPECT_TRUE(PieceTracker::isBeingDragged);
    EXPECT_EQ(PieceTracker::dragOrigin, Point(4, 4));
    MoveTo(Point{5, 4});
    EXPECT_TRUE(Dragged());
    EXPECT_EQ(At(5, 4).State(), Board::STATE::SWAP);
    EXPECT_FALSE(PieceTracker::isBeingDragged);
    Release({5, 4});
    EXPECT_TRUE(pieceClicks.empty());
}

TEST_F(PieceTrackerTest, EnteringAPieceThatIsNoNeighbourCancelsTheDrag) {
    Press({4, 4});
    MoveTo(Point{5, 5});  // the pointer cut the corner
    EXPECT_FALSE(PieceTracker::isBeingDragged);
    MoveTo(Point{5, 4});
    Release({5, 4});
    EXPECT_FALSE(Dragged());
    EXPECT_EQ(At(5, 4).State(), Board::STATE::STABLE);
}

TEST_F(PieceTrackerTest, ReturningToTheOriginKeepsTheDragArmed) {
    Press({4, 4});
    MoveTo(engine::Vector3{0, 40, 0});  // off the board
    MoveTo(Point{4, 4});
    EXPECT_TRUE(PieceTracker::isBeingDragged);
    MoveTo(Point{5, 4});
    EXPECT_TRUE(Dragged());
    // The tracker itself, entered at its own point, leaves the drag armed too.
    PieceTracker::isBeingDragged = true;
    PieceTracker::dragOrigin = {2, 2};
    At(2, 2).Piece()->Block()->PT->OnEnter();
    EXPECT_TRUE(PieceTracker::isBeingDragged);
}

TEST_F(PieceTrackerTest, ATapRaisesThePieceAndPanelClicks) {
    Press({4, 4});
    Release({4, 4});
    EXPECT_FALSE(PieceTracker::isBeingDragged);
    EXPECT_EQ(pieceClicks, std::vector<Point>{Point(4, 4)});
    EXPECT_EQ(panelClicks, std::vector<Point>{Point(4, 4)});
    // A cell without a piece: only its panel hears the tap.
    Press({5, 6});
    Release({5, 6});
    EXPECT_EQ(pieceClicks.size(), 1u);
    EXPECT_EQ(panelClicks, (std::vector<Point>{Point(4, 4), Point(5, 6)}));
    EXPECT_FALSE(Dragged());
}

TEST_F(PieceTrackerTest, APressNeverCompletesADragWhoseReleaseWasLost) {
    // A drag armed at (4,4) whose release never reached a tracker (its view went back to the pool).
    PieceTracker::isBeingDragged = true;
    PieceTracker::dragOrigin = {4, 4};
    Press({5, 4});
    EXPECT_FALSE(Dragged());
    EXPECT_EQ(PieceTracker::dragOrigin, Point(5, 4));
    Release({5, 4});
}

}  // namespace
