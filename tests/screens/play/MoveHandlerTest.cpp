/*
 * Checks the counter of remaining moves: its text, the count-up when moves are added, and the
 * warning when few are left. The handler is driven by SLFRelay events that carry the moves now
 * left and the number just added. With an added amount the text climbs step by step in a
 * coroutine; with zero it jumps straight to the new value.
 */
#include "screens/play/MoveHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "support/BoardFixture.h"

namespace {

class MoveHandlerTest : public support::BoardTest {
  protected:
    MoveHandlerTest() {
        Load("r . . . . . . . .");
        object = engine::GameObject::Create("Moves");
        text = object->AddComponent<engine::Text>();
        moves = object->AddComponent<MoveHandler>();
        moves->textMove = object;
    }
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    // The pulse is found by the address of the object's transform, so this sees a tween registered
    // under that same id.
    bool Pulsing() { return engine::TweenManager::IsTweening(engine::TweenId(&object->transform())); }

    engine::Ref<engine::GameObject> object;
    engine::Text* text;
    MoveHandler* moves;
};

TEST_F(MoveHandlerTest, TheLevelStartShowsTheAllowedMoves) {
    level->allowedMoves = 23;
    SLFRelay::FireOnGameReady();
    EXPECT_EQ(text->text, "23");
}

TEST_F(MoveHandlerTest, AddedMovesCountUpAStepEveryTenthWithASoundEach) {
    // The count starts from 5 - 5 = 0, and its first step is shown at once, so the text is already
    // 1 before any frame has passed.
    SLFRelay::FireOnChangeRemainMove(5, 5);
    EXPECT_EQ(text->text, "1");
    EXPECT_TRUE(moves->CoAnimate.IsRunning());
    for (const char* shown : {"2", "3", "4", "5"}) {
        Frames(6);  // 0.1 s
        EXPECT_EQ(text->text, shown);
    }
    // The last number is on screen one frame before the coroutine ends.
    Frames(1);
    EXPECT_FALSE(moves->CoAnimate.IsRunning());
    EXPECT_EQ(Played("move_charge"), 5);
}

TEST_F(MoveHandlerTest, APlainMoveStopsTheCountUp) {
    // Counting up from 10 - 5 = 5 is still under way when the plain move arrives. The 60 frames
    // afterwards prove that no leftover step overwrites the 9.
    SLFRelay::FireOnChangeRemainMove(10, 5);
    Frames(6);
    SLFRelay::FireOnChangeRemainMove(9, 0);
    EXPECT_EQ(text->text, "9");
    EXPECT_FALSE(moves->CoAnimate.IsRunning());
    Frames(60);
    EXPECT_EQ(text->text, "9");
}

TEST_F(MoveHandlerTest, TheWarningSoundsAtExactlyFiveAndPulsesBelowSix) {
    struct Step {
        int remain;
        int alerts;  // "move5_alert" so far
        bool pulsing;
        const char* shown;
    };
    // The sound comes on reaching 5 and is not repeated at 4 or below, while the pulse goes on. A
    // remainder of -1 is shown as 0.
    const Step steps[] = {
        {7, 0, false, "7"}, {6, 0, false, "6"}, {5, 1, true, "5"},
        {4, 1, true, "4"},  {0, 1, true, "0"},  {-1, 1, true, "0"},
    };
    for (const Step& s : steps) {
        SLFRelay::FireOnChangeRemainMove(s.remain, 0);
        EXPECT_EQ(Played("move5_alert"), s.alerts) << s.remain;
        EXPECT_EQ(Pulsing(), s.pulsing) << s.remain;
        EXPECT_EQ(text->text, s.shown);
    }
    // Lets the pulse move the scale away from 1 first, so that the check for a restored scale
    // means something.
    Frames(20);
    EXPECT_NE(object->transform().localScale().x, 1.f);
    // A continue lifts the moves to six: the pulse stops and the scale is back.
    SLFRelay::FireOnChangeRemainMove(6, 6);
    EXPECT_FALSE(Pulsing());
    EXPECT_EQ(object->transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(MoveHandlerTest, BonusTimeNeverWarns) {
    // The state is set before the events, since 5 and 4 would otherwise bring the alert and the
    // pulse.
    GM().State(SLF_GAMESTATE::BONUS);
    SLFRelay::FireOnChangeRemainMove(5, 0);
    SLFRelay::FireOnChangeRemainMove(4, 0);
    EXPECT_EQ(Played("move5_alert"), 0);
    EXPECT_FALSE(Pulsing());
}

}  // namespace
