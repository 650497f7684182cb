/*
 * Plays tween sequences frame by frame and compares what happened with the exact frame it should
 * happen in. The fixture supplies the engine, a target transform and a journal whose notes carry
 * the frame number. Unless a test sets another step, a frame lasts 1/64 s and the first update is
 * at time 0, so times such as 0.125 fall exactly on a frame. Each test builds a sequence first and
 * then runs frames, because a sequence can't be extended once it plays.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::SequencePtr;
using engine::TweenManager;
using engine::TweenPtr;
using floe_test::TweenFixture;
namespace tween = engine::tween;

namespace {

using Strings = std::vector<std::string>;
using SequenceTimeline = TweenFixture;

TEST_F(SequenceTimeline, AppendJoinInsertIntervalsAndCallbacksLandWhereTheySay) {
    // An interval moves nothing, so each step leaves only its start and end in the journal.
    auto step = [&](const char* name, float d) {
        return tween::Interval(d)
            ->OnStart(Note(std::string(name) + " start"))
            ->OnComplete(Note(std::string(name) + " done"));
    };
    auto s = tween::NewSequence()
                 ->Append(step("a", 0.25f))           // 0 .. 0.25
                 ->Join(step("b", 0.125f))            // 0 .. 0.125
                 ->AppendInterval(0.25f)              // 0.25 .. 0.5 empty
                 ->Append(step("c", 0.25f))           // 0.5 .. 0.75
                 ->Insert(0.125f, step("d", 0.125f))  // 0.125 .. 0.25
                 ->InsertCallback(0.375f, Note("callback"))
                 ->AppendCallback(Note("last callback"))  // 0.75
                 ->PrependInterval(0.25f)                 // everything 0.25 later
                 ->OnComplete(Note("sequence done"));
    // The last step ends at 0.75 and the prepended interval adds 0.25. The same shift applies to
    // every entry: "d" starts at 0.125 + 0.25 = 0.375, which is frame 1 + 24 = 25.
    EXPECT_FLOAT_EQ(s->Duration(), 1);
    t.Frames(1 + 64);
    // Frame 1 is the first update (time 0); time t is frame 1 + 64 t.
    EXPECT_EQ(journal,
              (Strings{"a start@17", "b start@17", "b done@25", "d start@25", "a done@33", "d done@33",
                       "callback@41", "c start@49", "c done@65", "last callback@65", "sequence done@65"}));
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTimeline, CallbacksAfterALeadingDelayFireInTheFirstFrameThatReachesThem) {
    t.engine.SetFixedStep(1.0 / 60.0);
    // The returned pointer is dropped, and the sequence still plays. At 60 frames per second the
    // delay takes 12 frames and each 0.1 s another 6, so the first callback lands on frame 1 + 12
    // + 6 = 19. Neither 0.1 nor 0.2 is exact in binary, so a careless comparison would fire a
    // frame late.
    tween::NewSequence()
        ->InsertCallback(0.1f, Note("0.1"))
        ->InsertCallback(0.2f, Note("0.2"))
        ->InsertCallback(0.3f, Note("0.3"))
        ->SetDelay(0.2f);
    t.Frames(40);
    EXPECT_EQ(journal, (Strings{"0.1@19", "0.2@25", "0.3@31"}));
}

TEST_F(SequenceTimeline, ATweenInsideTakesItsStartValueWhenTheSequenceReachesIt) {
    // Scale steps in a row: each one starts where the one before ended, with no jump.
    auto s = tween::NewSequence()
                 ->Append(tween::Scale(tr(), 1.02f, 0.125f)->SetEase(Ease::Linear))
                 ->Append(tween::Scale(tr(), 0.995f, 0.125f)->SetEase(Ease::Linear))
                 ->Append(tween::Scale(tr(), 1.f, 0.125f)->SetEase(Ease::Linear));
    t.Frames(1 + 8);
    EXPECT_FLOAT_EQ(tr().localScale().x, 1.02f);
    t.Frames(4);
    // Halfway from 1.02 to 0.995. Had the second step taken its start value when it was built, at
    // scale 1, this would be 0.9975.
    EXPECT_FLOAT_EQ(tr().localScale().x, 1.0075f);
    t.Frames(12);
    EXPECT_FLOAT_EQ(tr().localScale().x, 1);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTimeline, LoopsReplayTheTimelineFromTheStartOrBackwards) {
    // The first position is read at 20 / 64 = 0.3125 s, which is 0.0625 s into the second pass. A
    // restart has moved a quarter of the way up again, to 1; a yoyo has come a quarter of the way
    // back from 4, to 3.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        float xAt5Sixteenths, xAtEnd;
        int endFrame;
        int callbacksAt0, callbacksAtEighth;
    } cases[] = {
        {"restart", LoopType::Restart, 3, 1, 4, 1 + 48, 3, 3},
        // There and back: a callback fires each time the playhead crosses it.
        {"yoyo", LoopType::Yoyo, 2, 3, 0, 1 + 32, 2, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves the target where its sequence ended, and the tween takes its
        // start value from the target.
        tr().SetLocalPosition({0, 0, 0});
        int at0 = 0, atEighth = 0, completions = 0;
        auto s = tween::NewSequence()
                     ->Append(tween::LocalMoveX(tr(), 4, 0.25f)->SetEase(Ease::Linear))
                     ->InsertCallback(0, [&] { ++at0; })
                     ->InsertCallback(0.125f, [&] { ++atEighth; })
                     ->SetLoops(c.loops, c.type)
                     ->OnComplete([&] { ++completions; });
        t.Frames(1 + 20);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.xAt5Sixteenths);
        // The 21 frames already run are added to get the absolute end frame. This also plays the
        // sequence out, so the checks below have to come after it.
        EXPECT_EQ(FramesUntilEnded(s) + 21, c.endFrame);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.xAtEnd);
        EXPECT_EQ(at0, c.callbacksAt0);
        EXPECT_EQ(atEighth, c.callbacksAtEighth);
        // Completion belongs to the whole sequence, not to each loop.
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SequenceTimeline, ASequenceInsideASequenceStartsOverWithEachLoop) {
    auto inner = tween::NewSequence()
                     ->Append(tween::LocalMoveX(tr(), 4, 0.25f)->SetEase(Ease::Linear))
                     ->AppendCallback(Note("inner end"));
    // One pass lasts 0.25 + 0.25 = 0.5 s, so the second begins on frame 33. The inner callback
    // from the end of the first pass still fires in that frame, although the position is already
    // back at 0.
    tween::NewSequence()->AppendInterval(0.25f)->Append(inner)->SetLoops(2);
    t.Frames(1 + 32);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 0) << "the second loop starts from the start values";
    t.Frames(24);
    // 56 / 64 = 0.875 s in all, 0.375 s into the second pass and halfway through the inner move.
    EXPECT_FLOAT_EQ(tr().localPosition().x, 2);
    t.Frames(8);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 4);
    EXPECT_EQ(journal, (Strings{"inner end@33", "inner end@65"}));
}

TEST_F(SequenceTimeline, KillAndCompleteEndItWithoutTheStepsNotYetReached) {
    // Each action comes at 8 / 64 = 0.125 s, halfway through the first move, where x is 2. Kill
    // leaves x there, while Complete jumps to the final 8 but still skips the completion callbacks
    // and the inserted one. Both run OnKill, the inner tween's before the sequence's, even though
    // the second move has not begun. A sequence that plays to its end runs no OnKill.
    struct Case {
        const char* name;
        int frames;
        std::function<void(engine::Sequence&)> act;
        Strings callbacks;
        float x;
    } cases[] = {
        {"plays to its end",
         8,
         [](engine::Sequence&) {},
         {"first done", "callback", "second done", "done"},
         8},
        // OnKill of the tweens inside runs with the sequence's.
        {"Kill", 8, [](engine::Sequence& s) { s.Kill(); }, {"second kill", "kill"}, 2},
        {"Complete", 8, [](engine::Sequence& s) { s.Complete(); }, {"second kill", "kill"}, 8},
        {"Kill by a target inside",
         8,
         [this](engine::Sequence&) { TweenManager::Kill(tr()); },
         {"second kill", "kill"},
         2},
        {"Complete by a target inside",
         8,
         [this](engine::Sequence&) { TweenManager::Complete(tr()); },
         {"second kill", "kill"},
         8},
        {"Complete by id",
         8,
         [](engine::Sequence&) { TweenManager::Complete("landing"); },
         {"second kill", "kill"},
         8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        tr().SetLocalPosition({0, 0, 0});
        Strings got;
        // Unlike the fixture's Note, this records no frame number, as only the order matters here.
        // The callbacks hold a reference to `got`, which lives for one pass of the loop, so each
        // sequence has to end within its own case.
        auto note = [&](const char* what) { return [&got, what] { got.push_back(what); }; };
        auto s =
            tween::NewSequence()
                ->Append(
                    tween::LocalMoveX(tr(), 4, 0.25f)->SetEase(Ease::Linear)->OnComplete(note("first done")))
                ->Append(tween::LocalMoveX(tr(), 8, 0.25f)
                             ->OnComplete(note("second done"))
                             ->OnKill(note("second kill")))
                ->InsertCallback(0.375f, note("callback"))
                ->SetId("landing")
                ->OnComplete(note("done"))
                ->OnKill(note("kill"));
        t.Frames(1 + c.frames);
        // The target counts as tweening although its tweens are only reachable through the
        // sequence.
        EXPECT_TRUE(TweenManager::IsTweening(tr()));
        c.act(*s);
        // Long enough for the untouched case to reach its end at 0.5 s, and for a stopped sequence
        // to show that nothing fires late.
        t.Frames(40);
        EXPECT_EQ(got, c.callbacks);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.x);
        EXPECT_FALSE(s->IsActive());
        EXPECT_FALSE(TweenManager::IsTweening(tr()));
    }
}

TEST_F(SequenceTimeline, AnEmptyOrInstantSequenceCompletesOnItsFirstUpdate) {
    // The total length is 0, so the first update, at time 0, is already the end. The callback, the
    // jump to 3 and the completion all happen in frame 1, with the sequence's own completion last.
    auto s = tween::NewSequence()
                 ->AppendCallback(Note("callback"))
                 ->Append(tween::LocalMoveX(tr(), 3, 0))
                 ->OnComplete(Note("done"));
    t.Frames(1);
    EXPECT_EQ(journal, (Strings{"callback@1", "done@1"}));
    EXPECT_FLOAT_EQ(tr().localPosition().x, 3);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTimeline, ItsTweensAreControlledThroughItAndItCannotChangeOncePlaying) {
    auto inside = tween::LocalMoveX(tr(), 4, 0.5f);
    auto s = tween::NewSequence()->Append(inside);
    // The call is refused with a warning and changes nothing; the tween stays active.
    inside->Kill();
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning,
                               "Tween: Kill has no effect on a tween inside a sequence; kill the sequence"));
    EXPECT_TRUE(inside->IsActive());

    // The tween stays with its first owner, and the new sequence is left empty.
    tween::NewSequence()->Append(inside);
    EXPECT_TRUE(t.log.Contains(engine::LogType::Error,
                               "Sequence: Append ignored, the tween is already inside a sequence"));
    // One update is enough to count as playing; from then on the timeline is fixed.
    t.Frames(1);
    s->Append(tween::Interval(1));
    EXPECT_TRUE(
        t.log.Contains(engine::LogType::Error, "Sequence: Append ignored, the sequence is already playing"));
    // Still the length of the one move; accepting the interval would have made it 1.5.
    EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
    // A tween inside a sequence is not counted on its own. The empty second sequence is gone as
    // well, since it completed on its first update, while the refused interval lives on as a tween
    // of its own.
    EXPECT_EQ(TweenManager::ActiveCount(), 2);  // the sequence and the rejected interval

    s->Kill();
    EXPECT_FALSE(inside->IsActive()) << "the tweens inside end with their sequence";
}

}  // namespace
