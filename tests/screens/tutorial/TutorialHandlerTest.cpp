/*
 * Checks on a nine by nine board how lessons are queued, shown, gated and ended. SetTutorialLevel
 * queues the steps of an index and marks it in Preferences; NextTutorial, which stands for the end
 * of a turn, then puts a step on show. From there the tests act as the player through
 * CanMoveBlocks, CanClickBlocks and the buttons, and read the views back. The mark outlives the
 * lesson, so showing the same one again within a test needs its key deleted first. Cells are
 * numbered x + 9 * y from the bottom row up.
 */
#include "screens/TutorialHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/tutorial/TutorialDriver.h"
#include "screens/tutorial/TutorialView.h"
#include "specials/DashBound.h"
#include "support/BoardFixture.h"

namespace {

using TYPE = TutorialHandler::TYPE;

// A board of four colours in diagonals, no run anywhere, with some cells' marks replaced.
std::string WithCells(const std::map<int, std::string>& marks) {
    static const char* kColors[] = {"r", "g", "b", "y"};
    std::string out = "\n";
    // The picture is written top row first, so y runs down from 8. Cell 38 is (2, 4) and lands in
    // the fifth row of text.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            auto mark = marks.find(x + 9 * y);
            // Neighbours in a row or column differ by one in x + y, so they never share a colour.
            // Cell 38 gives (2 + 4) % 4 = 2, which is "b".
            out += (mark != marks.end() ? mark->second : std::string(kColors[(x + y) % 4])) + " ";
        }
        out += "\n";
    }
    return out;
}

// The plain board without a run. The test of pairs that make nothing depends on that.
const std::string kBoard = WithCells({});

// Undoes x + 9 * y: cell 49 becomes (4, 5), right above cell 40 at (4, 4).
Point Cell(int cell) {
    return Point(cell % 9, cell / 9);
}

// Reads the object's own switch, not its parents': a view can count as shown under a hidden pivot,
// so the pivot is checked by itself. An empty reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o.get_if() && o.get_if()->activeSelf();
}

// Holds one handler with its views on the plain board. Its helpers start a lesson, try swaps and
// read what is on show.
class TutorialHandlerTest : public support::BoardTest {
  protected:
    TutorialHandlerTest() {
        // The board is loaded before the handler is created on its game manager. There is no page
        // as parent here; the test about leaving the page passes one.
        Load(kBoard);
        tutorial = TutorialView::Create(GM(), nullptr);
    }

    // The lesson of the Index handed out and its first step on show.
    void Start(int levelIndex) {
        // This alone only fills the queue. For an index already marked it queues nothing, and the
        // next call then shows nothing.
        tutorial->SetTutorialLevel(levelIndex);
        tutorial->NextTutorial();
    }
    // More than a question: an accepted pair also hides the step's views. The pieces themselves
    // are not moved by it.
    bool Swap(int a, int b) { return tutorial->CanMoveBlocks(GM().Item(a), GM().Item(b)); }
    bool CurtainShown() { return tutorial->curtain.get_if()->gameObject().activeSelf(); }
    bool OutlineShown() { return tutorial->dashBound.get_if()->gameObject().activeSelf(); }
    std::string Text() { return tutorial->desc.get_if()->text; }
    // Gives nullptr when the panel has no child named OK, so the caller has to check before
    // pressing.
    engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& o) {
        engine::Transform* ok = o.get_if()->transform().Find("OK");
        return ok ? ok->gameObject().GetComponent<engine::Button>() : nullptr;
    }

    TutorialHandler* tutorial = nullptr;
};

TEST_F(TutorialHandlerTest, HandsOutALessonOncePerIndexForGood) {
    // A level without a lesson is marked too.
    tutorial->SetTutorialLevel(5);
    EXPECT_EQ(tutorial->QueuedSteps(), 0u);
    EXPECT_EQ(engine::Preferences::GetInt("TUTORIAL_5"), 1);

    tutorial->SetTutorialLevel(0);
    EXPECT_EQ(tutorial->QueuedSteps(), 3u);
    EXPECT_EQ(engine::Preferences::GetInt("TUTORIAL_0"), 1);
    // Nothing shows before the next end of turn.
    EXPECT_FALSE(tutorial->IsTutorial());
    EXPECT_FALSE(Shown(tutorial->pivot));
    tutorial->NextTutorial();
    ASSERT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->CurrentTutorial()->step, 1);

    // Quit after the first step: a replay of the level brings no lesson.
    tutorial->SetTutorialLevel(0);
    // The steps left from the first call are dropped too, not only the new ones withheld.
    EXPECT_EQ(tutorial->QueuedSteps(), 0u);
    // The step that was still running ends here, and with the queue empty no other takes its
    // place.
    tutorial->NextTutorial();
    EXPECT_FALSE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->CurrentTutorial(), nullptr);
}

TEST_F(TutorialHandlerTest, EachStepShowsItsViews) {
    struct Case {
        // The index counts levels from zero, the step from one.
        int index, step;
        // The number of holes in the curtain. In the rows below, curtain and outline are on
        // exactly when this is above zero.
        size_t masks;
        bool curtain, outline, hand, arrow, picture, next, skip;
        std::string text;
    };
    // Each row has either the hand or the Next button, never both: the step waits for a move or
    // for a press.
    const std::vector<Case> cases = {
        {0, 1, 4, true, true, true, false, false, false, true, ""},
        {0, 3, 4, true, true, true, false, false, false, true, ""},
        {2, 4, 2, true, true, true, false, false, false, true, ""},
        {4, 1, 12, true, true, false, false, false, true, false, "\n\n\nRemove all tiles in this level!"},
        {4, 2, 5, true, true, true, false, false, false, false, ""},
        {39, 1, 0, false, false, false, false, true, true, false, ""},
        {39, 3, 0, false, false, false, false, true, true, false, ""},
        {114, 1, 1, true, true, false, false, false, true, false,
         "When the remaining time reaches zero,\nthe dynamite will explode.\n"
         "Failure to remove it before exploding\nwill result in failure."},
        {152, 1, 13, true, true, false, false, false, true, true,
         "Jelly is still being produced.\nDon\u2019t get rid of it too quickly."},
        {177, 1, 1, true, true, false, true, false, true, true,
         "Purple gems are filled\nby matching blocks\nnext to the jewelry box."},
        {209, 1, 9, true, true, true, false, false, false, true,
         "The lamp disappears\nonly when all lamps are lit."},
    };
    for (const Case& c : cases) {
        const std::string what = "Index " + std::to_string(c.index) + " step " + std::to_string(c.step);
        // Indices 0, 4 and 39 come up twice, and the mark from the first time would leave the
        // second without steps.
        engine::Preferences::DeleteKey(TutorialHandler::PrefKey(c.index));
        Start(c.index);
        // Next is called directly and moves on even from a step that shows no such button, so step
        // 4 is reached with three calls and no swap.
        for (int s = 1; s < c.step; ++s) tutorial->OnClickNext();
        ASSERT_TRUE(tutorial->IsTutorial()) << what;
        EXPECT_EQ(tutorial->CurrentTutorial()->step, c.step) << what;
        EXPECT_TRUE(Shown(tutorial->pivot)) << what;
        EXPECT_EQ(tutorial->Masks().size(), c.masks) << what;
        EXPECT_EQ(CurtainShown(), c.curtain) << what;
        EXPECT_EQ(OutlineShown(), c.outline) << what;
        EXPECT_EQ(Shown(tutorial->point), c.hand) << what;
        EXPECT_EQ(Shown(tutorial->arrow), c.arrow) << what;
        EXPECT_EQ(Shown(tutorial->imageTutorial), c.picture) << what;
        EXPECT_EQ(Shown(tutorial->btnNext), c.next) << what;
        EXPECT_EQ(Shown(tutorial->btnSkip), c.skip) << what;
        EXPECT_EQ(Text(), c.text) << what;
        EXPECT_EQ(Shown(tutorial->textBox), !c.text.empty()) << what;
        // Empties the queue and ends the step before the next case, also where the Skip button is
        // hidden.
        tutorial->OnClickSkip();
    }
}

TEST_F(TutorialHandlerTest, TheFirstStepPlacesMasksOutlineAndHandOnItsCells) {
    Start(0);
    // The masks are expected in this order, since the loop pairs them with the cells by position.
    const std::vector<int> cells = {38, 39, 40, 49};
    ASSERT_EQ(tutorial->Masks().size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        TutorialMask* mask = tutorial->Masks()[i].get_if();
        ASSERT_NE(mask, nullptr);
        const engine::Vector3 at = mask->transform().position();
        const engine::Vector3 cell = GM().Item(cells[i])->Position();
        EXPECT_NEAR(at.x, cell.x, 1e-4f) << cells[i];
        EXPECT_NEAR(at.y, cell.y, 1e-4f) << cells[i];
        EXPECT_EQ(mask->mask.get_if()->sprite->name, "default_board");
        // One cell wide.
        const engine::Bounds b = mask->mask.get_if()->bounds();
        EXPECT_NEAR(std::max(b.size.x, b.size.y), CellSize(), 0.02f * CellSize());
    }
    engine::MeshRenderer* outline = tutorial->dashBound.get_if()->Renderer();
    EXPECT_EQ(outline->sortingLayerName, "GameBoard");
    EXPECT_EQ(outline->sortingOrder, 11);
    // A width of zero would mean that the outline is switched on without any mesh built for it.
    EXPECT_NE(outline->bounds().size.x, 0.f);
    // The hand starts on cell 49 and travels to 40 within a second, then starts over.
    engine::Transform& hand = tutorial->point.get_if()->transform();
    const engine::Vector3 from = GM().Item(49)->Position();
    const engine::Vector3 to = GM().Item(40)->Position();
    EXPECT_NEAR(hand.position().y, from.y, 1e-4f);
    // Halfway through the second the hand must have left its start by a fifth of a cell or more,
    // without having reached cell 40.
    Frames(30);
    EXPECT_LT(hand.position().y, from.y - 0.2f * CellSize());
    EXPECT_GT(hand.position().y, to.y);
    // Frame 61 lies just past the full second, so the hand is back within a fifth of a cell of its
    // start.
    Frames(31);
    EXPECT_GT(hand.position().y, from.y - 0.2f * CellSize());
}

TEST_F(TutorialHandlerTest, TheSwapGateTakesOnlyTheStepsPair) {
    Start(0);
    struct Case {
        int a, b;
        bool allowed;
        const char* what;
    };
    // The refused pairs come first, because an accepted one hides the step. The last case shows
    // that the pair is still accepted after that.
    for (const Case& c :
         {Case{38, 39, false, "another pair of the step's cells"},
          Case{40, 41, false, "the next step's pair"}, Case{0, 1, false, "cells off the step"},
          Case{40, 49, true, "the pair reversed"}, Case{49, 40, true, "the pair"}}) {
        EXPECT_EQ(Swap(c.a, c.b), c.allowed) << c.what;
        if (!c.allowed) {
            EXPECT_TRUE(Shown(tutorial->pivot)) << c.what;
        }
    }
    // Accepted: the step hides until the next one shows; it stays the running step.
    EXPECT_FALSE(Shown(tutorial->pivot));
    EXPECT_TRUE(tutorial->IsTutorial());
    // The next step's pair stays refused while the accepted step runs; only NextTutorial below
    // opens the gate for it.
    EXPECT_FALSE(Swap(40, 41));
    tutorial->NextTutorial();
    EXPECT_TRUE(Swap(40, 41));
}

TEST_F(TutorialHandlerTest, AStepWithoutAPairTakesNoSwapUntilNext) {
    Start(4);
    // This is the pair of step 2, refused as long as step 1 waits for its button.
    EXPECT_FALSE(Swap(65, 56));
    EXPECT_FALSE(Swap(38, 39));
    ASSERT_TRUE(Shown(tutorial->btnNext));
    // Goes through the button's own event, so the wiring to the handler is tested along with the
    // step change.
    tutorial->btnNext.get_if()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(tutorial->CurrentTutorial()->step, 2);
    EXPECT_TRUE(Swap(65, 56));
}

TEST_F(TutorialHandlerTest, SkipDropsTheRestOfTheLessonForGood) {
    Start(2);
    tutorial->btnSkip.get_if()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->CurrentTutorial(), nullptr);
    EXPECT_EQ(tutorial->QueuedSteps(), 0u);
    EXPECT_FALSE(Shown(tutorial->pivot));
    // With no step running the gate lets any swap through, here one that belongs to no step of the
    // first lesson.
    EXPECT_TRUE(Swap(0, 1));
    // The mark was set when the lesson was handed out, so skipping it does not bring it back.
    tutorial->SetTutorialLevel(2);
    tutorial->NextTutorial();
    EXPECT_FALSE(tutorial->IsTutorial());
}

TEST_F(TutorialHandlerTest, TheHammerLessonTakesOnlyCell31) {
    Start(8);
    ASSERT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->CurrentTutorial()->tutorialType, TYPE::ITEMS);
    // The hand pulses over the cell; no curtain, no panel.
    EXPECT_TRUE(Shown(tutorial->point));
    EXPECT_NEAR(tutorial->point.get_if()->transform().position().x, GM().Item(31)->Position().x, 1e-4f);
    EXPECT_FALSE(CurtainShown());
    EXPECT_FALSE(Shown(tutorial->blocker));
    // Swaps pass an item step; taps only on its cell.
    EXPECT_TRUE(Swap(0, 1));
    EXPECT_FALSE(tutorial->CanClickBlocks(Cell(30)));
    // A point off the grid has no cell and must be refused like a wrong one, with the hand left in
    // place.
    EXPECT_FALSE(tutorial->CanClickBlocks(Point(-1, 0)));
    EXPECT_TRUE(Shown(tutorial->point));
    EXPECT_TRUE(tutorial->CanClickBlocks(Cell(31)));
    // Accepted: the views go, the step runs until the turn ends.
    EXPECT_FALSE(Shown(tutorial->point));
    EXPECT_FALSE(Shown(tutorial->pivot));
    EXPECT_TRUE(tutorial->IsTutorial());
    // Stands for the end of the turn in which the hammer struck; the accepted tap alone does not
    // end the step.
    tutorial->NextTutorial();
    EXPECT_FALSE(tutorial->IsTutorial());
    // Outside an item step every tap is the board's business.
    EXPECT_TRUE(tutorial->CanClickBlocks(Cell(30)));
}

TEST_F(TutorialHandlerTest, AHammerLessonOnACellTheHammerRefusesAssertsAndGoesOn) {
    // Cell 31 is (4, 3), the picture's sixth row from the top.
    const size_t entry = 4 + 9 * (8 - 3);
    struct Case {
        const char* what;
        std::vector<Data::EntityData> entries;
    };
    // Each case replaces what lies in cell 31. The level's data runs top row first, so (4, 3) is
    // entry 4 + 9 * 5 = 49.
    const std::vector<Case> cases = {
        {"a hole", {{0, 1, false, support::Param(1, 0)}}},
        {"a cookie cutter", {{0, 55, false, support::Param(1, 1)}, {4, 0, true, support::Param(1, 1)}}},
        {"an ice pop", {{0, 0, false, support::Param(1, 0)}, {4, 8, true, support::Param(1, 1)}}},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that nothing of the previous entry stays behind.
        level = support::BoardLevel(kBoard);
        (*level->boardDatas)[entry].entityDatas = c.entries;
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
        engine::Preferences::DeleteKey(TutorialHandler::PrefKey(8));
        // Cleared so that the message found below belongs to this case and not to an earlier one.
        Log().Clear();
        Start(8);
        EXPECT_FALSE(tutorial->IsTutorial()) << c.what;
        EXPECT_FALSE(Shown(tutorial->point)) << c.what;
        EXPECT_TRUE(Log().ContainsSubstring("cannot_be_hammered")) << c.what;
    }
}

TEST_F(TutorialHandlerTest, APairThatMakesNothingOnTheBoardAssertsAndGoesOn) {
    // On this board no step of the first lesson has a run to make: during play each step would
    // hold the player with only Skip, so each goes with an assertion.
    GM().State(SLF_GAMESTATE::PLAY);
    // The check depends on the PLAY state: the tests above leave the state alone, and there the
    // same lesson shows its first step on this same board.
    Log().Clear();
    Start(0);
    EXPECT_FALSE(tutorial->IsTutorial());
    // A single NextTutorial call goes through the whole queue, dropping one step after another
    // until none is left.
    EXPECT_EQ(tutorial->QueuedSteps(), 0u);
    EXPECT_FALSE(Shown(tutorial->pivot));
    EXPECT_TRUE(Log().ContainsSubstring("step_1_makes_nothing"));
    EXPECT_TRUE(Log().ContainsSubstring("step_3_makes_nothing"));
    // A playable pair is shown as usual: the first step's run made possible.
    Load(WithCells({{38, "r"}, {39, "r"}, {40, "g"}, {49, "r"}}));
    // With these marks, swapping 49 and 40 brings the third red down beside 38 and 39, a run of
    // three. The state is set after loading, so the check applies to this board as well.
    GM().State(SLF_GAMESTATE::PLAY);
    engine::Preferences::DeleteKey(TutorialHandler::PrefKey(0));
    Start(0);
    ASSERT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->CurrentTutorial()->step, 1);
}

TEST_F(TutorialHandlerTest, LeavingThePlayPageDropsTheStepOnShow) {
    auto page = engine::GameObject::Create("PlayScene");
    TutorialHandler* own = TutorialView::Create(GM(), page.get());
    own->SetTutorialLevel(1);
    own->NextTutorial();
    ASSERT_TRUE(own->IsTutorial());
    // Nothing is called on the handler: switching off its parent page must be enough to end the
    // step and empty the queue.
    page->SetActive(false);
    EXPECT_FALSE(own->IsTutorial());
    EXPECT_EQ(own->QueuedSteps(), 0u);
    // Shown reads the pivot's own switch, so this is more than being hidden along with the page:
    // the pivot would stay off if the page came back.
    EXPECT_FALSE(Shown(own->pivot));
}

TEST_F(TutorialHandlerTest, TheBoosterPanelsCoverEverythingAndTheirOkEndsTheStep) {
    struct Case {
        int index;
        // A pointer to member, so that one loop can check a different panel for each index.
        engine::Ref<engine::GameObject> TutorialHandler::*panel;
    };
    for (const Case& c :
         {Case{11, &TutorialHandler::gloveTutorial}, Case{14, &TutorialHandler::rocketTutorial},
          Case{18, &TutorialHandler::skateTutorial}}) {
        Start(c.index);
        ASSERT_TRUE(tutorial->IsTutorial()) << c.index;
        const engine::Ref<engine::GameObject>& panel = tutorial->*c.panel;
        EXPECT_TRUE(Shown(panel)) << c.index;
        EXPECT_TRUE(Shown(tutorial->blocker)) << c.index;
        EXPECT_TRUE(CurtainShown()) << c.index;
        // Without mask interaction the curtain ignores any mask and has no holes, unlike in the
        // steps that point at cells.
        EXPECT_EQ(tutorial->curtain.get_if()->maskInteraction, engine::SpriteMaskInteraction::None)
            << c.index;
        EXPECT_FALSE(Shown(tutorial->btnNext)) << c.index;
        // No cell to tap while the panel explains.
        EXPECT_FALSE(tutorial->CanClickBlocks(Point(4, 4))) << c.index;
        engine::Button* ok = ButtonOf(panel);
        ASSERT_NE(ok, nullptr) << c.index;
        // OK ends the step at once, with no NextTutorial call as after a swap or a hammer tap.
        ok->onClick.Invoke();
        EXPECT_FALSE(tutorial->IsTutorial()) << c.index;
        EXPECT_FALSE(Shown(panel)) << c.index;
        EXPECT_FALSE(Shown(tutorial->blocker)) << c.index;
        EXPECT_FALSE(CurtainShown()) << c.index;
    }
}

TEST_F(TutorialHandlerTest, TheIcePopLessonCirclesTheGoalMarkersWithoutOutliningThem) {
    level->sinkerGoal = std::vector<int>{2, 0, 6, 0};
    // Builds the two markers from the new goal. This has to come before Start, which places
    // circles on them.
    GM().UpdateTreasureGoal();
    ASSERT_EQ(GM().Triangels().size(), 2u);
    Start(12);
    ASSERT_EQ(tutorial->Masks().size(), 3u);
    EXPECT_EQ(tutorial->Masks()[0].get_if()->mask.get_if()->sprite->name, "default_board");
    // Mask 0 is the hole over cell 75, so circle i belongs to marker i - 1.
    for (size_t i = 1; i < 3; ++i) {
        TutorialMask* circle = tutorial->Masks()[i].get_if();
        engine::GameObject* marker = GM().Triangels()[i - 1];
        EXPECT_EQ(circle->mask.get_if()->sprite->name, "mask_13_1");
        EXPECT_NEAR(circle->transform().position().x, marker->transform().position().x, 1e-4f);
        EXPECT_NEAR(circle->transform().position().y, marker->transform().position().y, 1e-4f);
    }
    // The outline goes round cell 75 alone: one cell, one closed band.
    const engine::Bounds outline = tutorial->dashBound.get_if()->Renderer()->bounds();
    // One cell with its line stays below two cell sizes, which leaves no room for a band round
    // further cells.
    EXPECT_LT(outline.size.x, 2 * CellSize());
    EXPECT_FALSE(Shown(tutorial->btnSkip));
}

TEST_F(TutorialHandlerTest, TheCurtainDarkensAroundTheHolesOnly) {
    Start(0);
    // The draw list is read after a frame has run with the lesson on show.
    Frames(1);
    const engine::DrawList& list = engine::Engine::Get().System<engine::RenderSystem>().drawList();
    const engine::DrawItem* curtain = list.Find("Curtain");
    ASSERT_NE(curtain, nullptr);
    // The alpha must be at least 0.5, so at most half of what lies below comes through.
    EXPECT_LE(1 - curtain->color.a, 0.5f) << "no brighter than half what it covers";
    auto world = [](engine::Vector3 p) { return engine::Vector2{p.x, p.y}; };
    for (int cell : {38, 39, 40, 49})
        EXPECT_FALSE(list.Visible(*curtain, world(GM().Item(cell)->Position()))) << cell;
    // 37 and 41 flank the row of holes, 48, 50 and 58 surround cell 49, and 0 and 80 are opposite
    // corners: the holes must not spill into neighbours.
    for (int cell : {0, 37, 41, 48, 50, 58, 80})
        EXPECT_TRUE(list.Visible(*curtain, world(GM().Item(cell)->Position()))) << cell;
    // The pieces under the holes are not masked away.
    const engine::Vector3 hole = GM().Item(40)->Position();
    // Cutting the curtain is not enough: something else has to be drawn at the hole, or the player
    // would look at an empty spot.
    const engine::DrawItem* top = list.TopmostAt(world(hole));
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->objectName, "Curtain");
}

TEST_F(TutorialHandlerTest, TheDriverFollowsTheRunningStep) {
    // With no step running the driver offers no move and its state is null rather than an empty
    // object.
    EXPECT_EQ(TutorialDriver::AutoplayMove().kind, TutorialMove::Kind::None);
    EXPECT_TRUE(TutorialDriver::LineState().is_null());
    Start(0);
    TutorialMove move = TutorialDriver::AutoplayMove();
    EXPECT_EQ(move.kind, TutorialMove::Kind::Swap);
    EXPECT_EQ(move.from, Cell(49));
    EXPECT_EQ(move.to, Cell(40));
    EXPECT_EQ(TutorialDriver::LineState().dump(), R"({"index":0,"step":1})");
    // Ends the lesson before the next Start, so that each block below sees only its own steps.
    tutorial->OnClickSkip();

    Start(4);
    move = TutorialDriver::AutoplayMove();
    EXPECT_EQ(move.kind, TutorialMove::Kind::Press);
    EXPECT_EQ(move.press, "next");
    tutorial->OnClickSkip();

    Start(8);
    // The hammer step asks for a tap on one cell, so only the move's from is checked.
    move = TutorialDriver::AutoplayMove();
    EXPECT_EQ(move.kind, TutorialMove::Kind::Tap);
    EXPECT_EQ(move.from, Cell(31));
    tutorial->OnClickSkip();

    Start(11);
    move = TutorialDriver::AutoplayMove();
    EXPECT_EQ(move.kind, TutorialMove::Kind::Press);
    // The booster panels are left with their own OK, so the driver must name that button and not
    // "next".
    EXPECT_EQ(move.press, "ok");
    EXPECT_EQ(TutorialDriver::LineState().dump(), R"({"index":11,"step":1})");
}

}  // namespace
