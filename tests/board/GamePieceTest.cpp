/*
 * Tests the piece layer of a cell: how it picks its colour and skin, builds its view, follows its
 * owner and gives the view back. Pieces are made through the board or by CreatePiece, then moved,
 * removed or recoloured, and the layer is compared with its view object. The timed operations need
 * frames to pass, so these tests look at the state both before and after the delay.
 */
#include "board/GamePiece.h"

#include <gtest/gtest.h>

#include <string>

#include "board/Block.h"
#include "board/GameManager.h"
#include "engine/tween/Tweens.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class GamePieceTest : public BoardTest {};

TEST_F(GamePieceTest, ColourOfAPieceFromItsEntry) {
    GameManager& gm = GM();
    PieceDefinition* normal = gm.GetPieceDefinition(0);
    // A bag of two colours in a random order: the draws below take its first, then its second.
    gm.CurrentLevel = support::MakeLevel("Level_Bag");
    // Only the first two colours have a weight, so the bag holds those two.
    gm.CurrentLevel->hardProbability = std::vector<int>{1, 1, 0, 0, 0, 0};
    gm.GetColorIndices();
    // The order is read before any piece is made, because the cases below use up the bag one draw
    // at a time.
    const std::vector<int> bag = gm.RegenColors();
    struct Case {
        // The colour in the entry counts from 1, so 4 means index 3, while 0 asks for a draw.
        std::string param;
        bool matchable;
        int color;
    } cases[] = {
        {R"({"c":4})", true, 3},
        {R"({"c":0})", true, bag[0]},  // drawn from the bag
        {R"({"c":0})", true, bag[1]},
        {R"({"c":0})", false, 0},  // no colour for a non-matchable kind: -1, kept at 0 by the layer
        {R"({"c":6})", false, 5},
    };
    for (const Case& c : cases) {
        // The flag belongs to the kind shared by all normal pieces, so it is set before each piece
        // is made.
        normal->isMatchable = c.matchable;
        At(0, 0).CreatePiece(normal, c.param);
        EXPECT_EQ(At(0, 0).ColorIndex(), c.color) << c.param << " matchable " << c.matchable;
        Block* view = At(0, 0).Piece()->Block();
        ASSERT_NE(view, nullptr);
        // Exactly the child for the piece's colour may be switched on; a second one would draw two
        // colours over each other.
        for (int i = 0; i < static_cast<int>(view->pieceColor.size()); ++i)
            EXPECT_EQ(view->pieceColor[static_cast<size_t>(i)]->gameObject().activeSelf(), i == c.color);
    }
}

TEST_F(GamePieceTest, TheViewSitsOnItsCellAndTracksIt) {
    Load(R"(
        . . g . . . . . .
        . . . . . . . . .
    )");
    GamePiece* gp = At(2, 1).Piece();
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(gp->Position().x, At(2, 1).Position().x);
    EXPECT_EQ(gp->Position().y, At(2, 1).Position().y);
    EXPECT_EQ(gp->Block()->PT->PT, Point(2, 1));
    EXPECT_EQ(gp->OrgScale().x, gp->Scale().x);
    // This reference keeps the layer alive while it is in no cell; without it, clearing the slot
    // could destroy it.
    std::shared_ptr<GamePiece> layer = At(2, 1).PieceShared();
    At(2, 1).Piece(nullptr);
    At(6, 7).Piece(layer);
    EXPECT_EQ(layer->Owner(), &At(6, 7));
    EXPECT_EQ(layer->Block()->PT->PT, Point(6, 7));
    EXPECT_EQ(layer->ToString(), "GP[Point:[6,7], PD:NormalPiece, Color:2]");
}

TEST_F(GamePieceTest, ANewDefinitionGivesTheOldViewBack) {
    Load(R"(
        r . . . . . . . .
    )");
    GamePiece* gp = At(0, 0).Piece();
    engine::GameObject* old = gp->GO();
    PieceDefinition* normal = gp->PD();
    gp->PD(nullptr);
    EXPECT_EQ(gp->GO(), old);  // letting go of the kind alone keeps the view
    // Giving the layer a kind again, even the same one, retires the old view and builds another.
    gp->PD(normal);
    EXPECT_FALSE(old->activeSelf());
    ASSERT_NE(gp->GO(), nullptr);
    EXPECT_NE(gp->GO(), old);
}

TEST_F(GamePieceTest, QuartzSkinsByColourAndClampedPastTheSixth) {
    Load(R"(
        Qr Qb . . . . . . .
    )");
    EXPECT_EQ(At(0, 0).Piece()->GO()->name(), "QuartzRed");
    EXPECT_EQ(At(1, 0).Piece()->GO()->name(), "QuartzBlue");
    // Colour 9 in the entry is index 8, past the six skins, so the last skin is used and the
    // report names 8.
    At(2, 0).CreatePiece(GM().GetPieceDefinition(0), R"({"c":9,"p":"Quartz"})");
    EXPECT_EQ(At(2, 0).Piece()->GO()->name(), "QuartzOrange");
    EXPECT_TRUE(Log().ContainsSubstring(
        "[ASSERT]_GamePiece.Reset_:_no_quartz_skin_for_colour_8;_the_last_one_is_used."));
}

TEST_F(GamePieceTest, WithoutADefinitionOrViewTheLayerAssertsAndGoesOn) {
    GM();
    // Neither an owner nor a kind is given. The colour 2 passed in is not kept either: the text
    // below shows -1.
    GamePiece bare(nullptr, nullptr, 2);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GamePiece.Reset_:_PieceDefinition_is_null."));
    EXPECT_FALSE(bare.IsMatchable());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GamePiece.IsMatchable_:_PD_is_null."));
    bare.Scale({2, 2, 2});
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GamePiece.LocalScale_:_GO_is_null"));
    EXPECT_EQ(bare.Scale().x, 1);
    EXPECT_EQ(bare.FallBackTime(), 0);
    EXPECT_EQ(bare.ToString(), "GP[Point:(?,?), PD:Unknown, Color:-1]");
    bool moved = false;
    bare.Move({1, 1, 0}, 0.2f, [&moved] { moved = true; });
    EXPECT_TRUE(moved);  // nothing to animate: the completion still arrives
}

TEST_F(GamePieceTest, RemoveLetsGoAtOnceAndGivesTheViewBackAfterTheDelay) {
    Load(R"(
        r b . . . . . . .
    )");
    GamePiece* now = At(0, 0).Piece();
    engine::GameObject* first = now->GO();
    now->Remove();
    EXPECT_EQ(now->PD(), nullptr);
    EXPECT_FALSE(At(0, 0).IsFilled());
    EXPECT_NE(At(0, 0).Piece(), nullptr);  // the layer stays in its slot, empty
    EXPECT_FALSE(first->activeSelf());

    GamePiece* later = At(1, 0).Piece();
    engine::GameObject* second = later->GO();
    int completions = 0;
    // With a delay the layer lets go of the view at once, but the object stays visible until the
    // 0.25 s are over. Five frames are about 0.08 s, and the 25 in total about 0.42 s.
    later->Remove(0.25f, [&completions] { ++completions; });
    EXPECT_EQ(later->GO(), nullptr);
    Frames(5);
    EXPECT_TRUE(second->activeSelf());
    Frames(20);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(completions, 1);
}

TEST_F(GamePieceTest, RemovePieceRunsTheCompletionOfEveryTweenOfTheView) {
    Load(R"(
        r . . . . . . . .
    )");
    engine::GameObject* view = At(0, 0).Piece()->GO();
    // The number and its text form are two different tween ids, and a tween may be filed under
    // either, so removal has to end both as well as those known only by their target.
    const int64_t id = view->GetInstanceID();
    int fallEnded = 0, removalEnded = 0, moveEnded = 0;
    // A fall under the integer id, a removal under the text id, a plain move by target.
    engine::tween::Move(view->transform(), {0, -3, 0}, 1)
        ->SetId(id)
        ->OnComplete([&fallEnded] { ++fallEnded; })
        ->OnKill([&fallEnded] { ++fallEnded; });
    engine::tween::DelayedCall(1, [&removalEnded] { ++removalEnded; })
        ->SetId(std::to_string(id))
        ->OnKill([&removalEnded] { ++removalEnded; });
    At(0, 0).Piece()->Move({2, 2, 0}, 1, [&moveEnded] { ++moveEnded; });
    Frames(2);
    GamePiece::RemovePiece(view);
    EXPECT_EQ(fallEnded, 1);
    EXPECT_EQ(removalEnded, 1);
    EXPECT_EQ(moveEnded, 1);
    EXPECT_FALSE(view->activeSelf());
    // Ninety frames outlast the one-second tweens, so a callback that was still pending would
    // raise the sum above 3.
    Frames(90);
    EXPECT_EQ(fallEnded + removalEnded + moveEnded, 3);
}

TEST_F(GamePieceTest, AColourChangeWaitsForTheViewAndRebuildsIt) {
    Load(R"(
        r . . . . . . . .
    )");
    GamePiece* gp = At(0, 0).Piece();
    engine::GameObject* before = gp->GO();
    bool done = false;
    gp->ChangeColor(GM().GetPieceDefinition(0), 4, [&done] { done = true; });
    EXPECT_FALSE(done);
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(gp->ColorIndex(), 4);
    EXPECT_NE(gp->GO(), nullptr);
    // The new view may be the same object used again. If it is a different one, the old object
    // must be switched off.
    EXPECT_FALSE(before->activeSelf() && gp->GO() != before);
}

}  // namespace
