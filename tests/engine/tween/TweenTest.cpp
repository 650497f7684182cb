/*
 * Pins down when a tween starts, updates and ends, and which callbacks run on the way. Most tests
 * step whole frames and count them: the first update falls at elapsed 0, so a tween of 0.5 s needs
 * 1 + 32 frames of 1/64 s from its making. Callbacks write into a journal or list, whose order and
 * frame numbers are then compared. Other tests cover loops, pausing, a time scale of zero,
 * exceptions thrown by callbacks and setters, and coroutines that wait for a tween to end.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Routine.h"

using engine::Ease;
using engine::LoopType;
using engine::Time;
using engine::TweenManager;
using engine::TweenPtr;
using floe_test::TweenFixture;
namespace tween = engine::tween;

namespace {

using Strings = std::vector<std::string>;

using TweenTiming = TweenFixture;

// Makes a tween from its Update, the way game code does.
struct Maker : engine::Component {
    std::function<void()> make;
    void Update() override {
        // The function is moved out before it is called, so it runs in one Update only, and it
        // could set a new one for the next frame without that being wiped.
        if (make) std::exchange(make, nullptr)();
    }
};

TEST_F(TweenTiming, FirstUpdateIsAtElapsedZeroInTheFrameItWasMadeIn) {
    auto tw = tween::LocalMoveX(tr(), 4, 0.5f)->SetEase(Ease::Linear)->OnStart(Note("start"));
    t.Frames(1);
    EXPECT_TRUE(tw->HasStarted());
    EXPECT_EQ(tw->Elapsed(), 0);
    EXPECT_EQ(tr().localPosition().x, 0);
    // Counting begins after the frame at elapsed 0, which is why no extra frame is added here.
    EXPECT_EQ(FramesUntilEnded(tw), 32);  // 0.5 s of 1/64 s frames after the first update
    EXPECT_EQ(journal, Strings{"start@1"});

    // Made in Update, before the tween phase: it starts in that same frame.
    journal.clear();
    TweenPtr made;
    // Note is called inside the lambda, so its base is the frame in which Update makes the tween,
    // and "@0" means the tween started in that very frame.
    go->AddComponent<Maker>()->make = [&] { made = tween::Interval(0.5f)->OnStart(Note("made start")); };
    t.Frames(1);
    EXPECT_EQ(journal, Strings{"made start@0"});
    EXPECT_EQ(made->Elapsed(), 0);
}

TEST_F(TweenTiming, EqualTweensStartedTogetherCompleteInTheFirstFrameThatReachesTheirDuration) {
    // 1/60 s frames do not sum exactly; both tweens must still agree and end when game time has
    // reached start + duration.
    t.engine.SetFixedStep(1.0 / 60.0);
    // Most of these durations have no exact binary value, so a clock that adds up rounded frame
    // times could end a frame early or late.
    for (float d : {0.1f, 0.25f, 0.3f, 1.f / 3.f, 0.7f, 1.1f}) {
        SCOPED_TRACE(d);
        double startTime = 0, endA = -1, endB = -1;
        int64_t frameA = -1, frameB = -1;
        auto a = tween::LocalMoveX(tr(), 4, d)->OnStart([&] { startTime = Time::time(); })->OnComplete([&] {
            endA = Time::time();
            frameA = Time::frameCount();
        });
        auto b = tween::Scale(tr(), 2.f, d)->OnComplete([&] {
            endB = Time::time();
            frameB = Time::frameCount();
        });
        // 200 frames are about 3.3 s, well past the longest duration of 1.1 s. If neither tween
        // ended, both frame numbers would still be -1 and agree, but the check of endA against the
        // start time would fail.
        t.Frames(200);
        EXPECT_EQ(frameA, frameB);
        EXPECT_GE(endA, startTime + d - 1e-6);
        // One frame before the end, game time must still have been short of start + duration.
        // Together with the check above this leaves exactly one frame in which the tween may end.
        EXPECT_LT(endA - Time::deltaTime(), startTime + d - 1e-6) << "it could have ended a frame earlier";
        EXPECT_EQ(endA, endB);
    }
}

TEST_F(TweenTiming, TweensUpdateInCreationOrderAndOnesMadeDuringThePhaseStartInIt) {
    // An interval of zero length completes on its first update, so its callback runs in the middle
    // of the tween phase. The tween made there joins behind the second one and still gets its
    // first update in the same frame.
    tween::Interval(0)->OnComplete([&] {
        journal.push_back("first completes");
        tween::Interval(1)->OnStart([&] { journal.push_back("made in the phase starts"); });
    });
    tween::Interval(1)->OnUpdate([&] { journal.push_back("second updates"); });
    t.Frames(1);
    EXPECT_EQ(journal, (Strings{"first completes", "second updates", "made in the phase starts"}));
}

TEST_F(TweenTiming, ZeroDurationEndsOnItsFirstUpdateAtItsEndValue) {
    auto now = tween::LocalMoveX(tr(), 3, 0)->OnStart(Note("start"))->OnComplete(Note("complete"));
    // The delay counts from the first update: 16 frames after frame 1 gives "later@17", and the
    // zero duration adds no frame of its own.
    auto later = tween::Scale(tr(), 2.f, 0)->SetDelay(0.25f)->OnComplete(Note("later"));
    t.Frames(1);
    EXPECT_EQ(tr().localPosition().x, 3);
    EXPECT_FALSE(now->IsActive());
    EXPECT_EQ(FramesUntilEnded(later), 16);
    EXPECT_EQ(tr().localScale().x, 2);
    EXPECT_EQ(journal, (Strings{"start@1", "complete@1", "later@17"}));
}

TEST_F(TweenTiming, LoopsRestartYoyoAndCarryOn) {
    struct Case {
        LoopType type;
        float at375, at625, end;
    } cases[] = {
        {LoopType::Restart, 3, 1, 4},
        {LoopType::Yoyo, 3, 3, 0},  // there and back: the second loop runs backwards
        {LoopType::Incremental, 3, 5, 8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The tween starts from where the object stands. Without this reset the Yoyo row would
        // start at 4, where Restart left it, and have no distance to cover.
        tr().SetLocalPosition({0, 0, 0});
        auto tw = tween::LocalMoveX(tr(), 4, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, c.type);
        EXPECT_FLOAT_EQ(tw->Duration(), 1);
        EXPECT_FLOAT_EQ(tw->Duration(false), 0.5f);
        // 24 frames after the first update are 0.375 s, three quarters of the first loop, so x is
        // 3 for every type. 16 more make 0.625 s, a quarter into the second loop: Restart gives 1,
        // Yoyo comes back from 4 to 3, and Incremental goes on from 4 to 5.
        t.Frames(1 + 24);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.at375);
        t.Frames(16);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.at625);
        EXPECT_EQ(FramesUntilEnded(tw), 24);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.end);
    }
    auto endless = tween::LocalMoveY(tr(), 1, 0.1f)->SetLoops(-1, LoopType::Yoyo);
    // 200 frames are over 3 s, more than thirty loops of 0.1 s.
    t.Frames(200);
    EXPECT_TRUE(endless->IsActive());
}

TEST_F(TweenTiming, KillStopsWhereItStandsWhileCompleteJumpsToTheEndAndNeitherRunsOnComplete) {
    struct Case {
        const char* name;
        int framesBefore;  // after the first update
        std::function<void(engine::Tween&)> act;
        Strings callbacks;
        float x;
        bool complete;
    } cases[] = {
        {"plays to its end", 40, [](engine::Tween&) {}, {"start", "complete"}, 4, true},
        {"Kill", 16, [](engine::Tween& t) { t.Kill(); }, {"start", "kill"}, 2, false},
        {"Kill with complete", 16, [](engine::Tween& t) { t.Kill(true); }, {"start", "kill"}, 4, true},
        {"Complete", 16, [](engine::Tween& t) { t.Complete(); }, {"start", "kill"}, 4, true},
        {"Kill by id", 16, [](engine::Tween&) { TweenManager::Kill("t"); }, {"start", "kill"}, 2, false},
        {"Complete by id",
         16,
         [](engine::Tween&) { TweenManager::Complete("t"); },
         {"start", "kill"},
         4,
         true},
        {"Kill by target",
         16,
         [this](engine::Tween&) { TweenManager::Kill(tr()); },
         {"start", "kill"},
         2,
         false},
        {"Kill twice", 16, [](engine::Tween& t) { t.Kill(), t.Kill(true); }, {"start", "kill"}, 2, false},
        // Still in its delay: no OnStart, and a completion jumps straight to the end.
        {"Kill in its delay", -8, [](engine::Tween& t) { t.Kill(); }, {"kill"}, 0, false},
        {"Complete in its delay", -8, [](engine::Tween& t) { t.Complete(); }, {"kill"}, 4, true},
    };
    // Each row acts on a fresh tween and compares the callbacks, the place and the completion
    // flag. A tween that plays out reports OnComplete and no OnKill; one ended from outside
    // reports OnKill once and no OnComplete, even if it jumped to its end. In the "Kill twice" row
    // the second call asks for a completion, but x stays at 2 because the tween has already ended.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        tr().SetLocalPosition({0, 0, 0});
        Strings got;
        auto tw = tween::LocalMoveX(tr(), 4, 0.5f)->SetEase(Ease::Linear)->SetId("t");
        tw->OnStart([&] { got.push_back("start"); })
            ->OnComplete([&] { got.push_back("complete"); })
            ->OnKill([&] { got.push_back("kill"); });
        // A negative count means the action comes during a delay: 0.25 s is 16 frames, and only 8
        // of them have passed. A count of 16 without a delay is half of the 0.5 s, hence x = 2.
        if (c.framesBefore < 0) tw->SetDelay(0.25f);
        t.Frames(1 + std::abs(c.framesBefore));
        c.act(*tw);
        // Longer than the whole tween, so one that had not really stopped would move on or call
        // back in this time.
        t.Frames(40);
        EXPECT_EQ(got, c.callbacks);
        EXPECT_FLOAT_EQ(tr().localPosition().x, c.x);
        EXPECT_EQ(tw->IsComplete(), c.complete);
        EXPECT_FALSE(tw->IsActive());
    }
}

TEST_F(TweenTiming, APausedTweenKeepsTweeningButItsClockStops) {
    auto tw = tween::LocalMoveX(tr(), 4, 0.5f)->SetEase(Ease::Linear)->SetId(7);
    t.Frames(1 + 16);
    tw->Pause();
    t.Frames(30);
    EXPECT_TRUE(TweenManager::IsTweening(7));
    EXPECT_TRUE(tw->IsActive());
    EXPECT_FALSE(tw->IsPlaying());
    EXPECT_FLOAT_EQ(tw->Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 2);
    EXPECT_EQ(TweenManager::Play(7), 1);
    // Only the 16 frames of play before the pause count towards the 32; the 30 paused frames do
    // not.
    EXPECT_EQ(FramesUntilEnded(tw), 16);
    EXPECT_FALSE(TweenManager::IsTweening(7));
}

TEST_F(TweenTiming, IndependentTweensRunWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0);
    auto scaled = tween::LocalMoveX(tr(), 4, 0.5f);
    auto independent = tween::LocalMoveY(tr(), 4, 0.5f)->SetUpdate(true);
    auto call = tween::DelayedCall(0.25f, Note("call"), true);
    // The unscaled clock still advances by one fixed step a frame, so the count is the same as at
    // normal time scale.
    EXPECT_EQ(FramesUntilEnded(independent), 1 + 32);
    EXPECT_FLOAT_EQ(tr().localPosition().y, 4);
    EXPECT_TRUE(scaled->IsActive());
    EXPECT_EQ(tr().localPosition().x, 0);
    EXPECT_EQ(journal, Strings{"call@17"});
}

TEST_F(TweenTiming, AThrowingCallbackIsLoggedAndTheTweenStillReachesItsEnd) {
    auto boom = [] { throw std::runtime_error("boom"); };
    auto tw = tween::LocalMoveX(tr(), 4, 0.25f)->OnStart(boom)->OnUpdate(boom)->OnComplete(boom);
    // Updated after the throwing tween in each frame, so reaching its end shows that the
    // exceptions did not break off the pass over the other tweens.
    auto next = tween::Scale(tr(), 2.f, 0.25f);
    FramesUntilEnded(tw);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 4);
    EXPECT_TRUE(tw->IsComplete());
    EXPECT_TRUE(t.log.Contains(engine::LogType::Exception, "Tween.OnStart: boom"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Exception, "Tween.OnUpdate: boom"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Exception, "Tween.OnComplete: boom"));
    EXPECT_FALSE(next->IsActive());
    EXPECT_FLOAT_EQ(tr().localScale().x, 2);
}

TEST_F(TweenTiming, AThrowingSetterEndsItsTweenWithoutCallbacks) {
    auto tw = tween::To([] { return 0.f; },
                        [](float v) {
                            // With the default OutQuad ease the value first passes 0.5 five frames
                            // after the first update, at about 0.53, well before the end of the 16
                            // frames.
                            if (v > 0.5f) throw std::runtime_error("setter broke");
                        },
                        1, 0.25f)
                  ->OnComplete(Note("complete"))
                  ->OnKill(Note("kill"));
    t.Frames(40);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_FALSE(tw->IsComplete());
    // A single entry: the tween ends at the first throw, so the setter is not called again in the
    // frames that follow.
    EXPECT_EQ(t.log.Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(t.log.Contains(engine::LogType::Exception, "Tween update: setter broke"));

    // Completing it runs the setter too.
    auto completed = tween::To([] { return 0.f; },
                               [](float v) {
                                   if (v > 0.5f) throw std::runtime_error("setter broke");
                               },
                               1, 0.25f)
                         ->OnKill(Note("kill"));
    // No frame has passed. Complete itself hands the end value 1 to the setter and logs what it
    // throws, so the exception does not reach the caller.
    completed->Complete();
    EXPECT_FALSE(completed->IsActive());
    EXPECT_TRUE(t.log.Contains(engine::LogType::Exception, "Tween complete: setter broke"));
    // Covers both tweens: neither OnComplete nor OnKill follows a setter that threw.
    EXPECT_TRUE(journal.empty());
}

// The handle is taken by value because a coroutine keeps its parameters for as long as it is
// suspended; a reference could outlive the caller's handle. The number behind resumedAt has to
// live until the routine has resumed.
engine::Routine AwaitTween(TweenPtr tween, int64_t* resumedAt) {
    co_await engine::WaitForCompletion(tween);
    *resumedAt = Time::frameCount();
}

TEST_F(TweenTiming, ARoutineAwaitingATweenResumesOnceItHasEnded) {
    // Serves only as a component to run the routines on; its make stays empty.
    auto* host = go->AddComponent<Maker>();
    int64_t completedAt = -1, resumedComplete = -1, resumedKilled = -1, resumedAlready = -1;
    auto tw = tween::Interval(0.25f)->OnComplete([&] { completedAt = Time::frameCount(); });
    auto doomed = tween::Interval(1);
    host->StartRoutine(AwaitTween(tw, &resumedComplete));
    host->StartRoutine(AwaitTween(doomed, &resumedKilled));
    t.Frames(1 + 16);
    // The tween must have ended in exactly this frame, since the frame numbers below are measured
    // from it.
    ASSERT_EQ(completedAt, Time::frameCount());
    doomed->Kill();
    int64_t killedAt = Time::frameCount();
    host->StartRoutine(AwaitTween(tw, &resumedAlready));
    // StartRoutine runs the body at once up to its first suspension, and waiting for an ended
    // tween does not suspend, so the number is set before any frame is stepped.
    EXPECT_EQ(resumedAlready, killedAt) << "an ended tween resumes at once";
    t.Frames(2);
    // Routines run before tweens in a frame, so they see an ending in the next frame.
    EXPECT_EQ(resumedComplete, completedAt + 1);
    EXPECT_EQ(resumedKilled, killedAt + 1);
}

}  // namespace
