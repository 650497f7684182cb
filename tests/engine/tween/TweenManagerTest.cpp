/*
 * Checks the static calls that reach tweens by id, by target or all at once, and the number of
 * tweens each call answers for. The factory functions are not handed a manager: what they make
 * lands in the one belonging to the current engine, which the fixture sets up with frames of 1/64
 * s. Each test makes tweens, acts on them through the manager, and reads the outcome from the
 * handles, which still answer after their tween has ended. The last test builds engines of its
 * own, because it is about which manager is current.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::GameObject;
using engine::TweenId;
using engine::TweenManager;
using engine::TweenPtr;
using floe_test::TestEngine;
using floe_test::Tinted;
using floe_test::TweenFixture;
namespace tween = engine::tween;

namespace {

using Strings = std::vector<std::string>;
using TweenControl = TweenFixture;

TEST_F(TweenControl, IdsMatchByKindAndValue) {
    auto other = GameObject::Create("other");
    struct Case {
        const char* name;
        TweenId id, query;
        bool matches;
    } cases[] = {
        {"same int", 5, 5, true},
        {"int against its text", 5, "5", false},
        {"text against the int", "5", 5, false},
        {"same text", "fall", std::string("fall"), true},
        {"other text", "fall", "Fall", false},
        {"int of another width", int64_t{5}, 5, true},
        {"same object", go, go.get(), true},
        {"other object", go, other, false},
        {"an object's instance id is not the object", go, go->GetInstanceID(), false},
        {"no query matches nothing", 5, TweenId{}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tw = tween::Interval(1)->SetId(c.id);
        EXPECT_EQ(TweenManager::IsTweening(c.query), c.matches);
        EXPECT_EQ(TweenManager::Kill(c.query), c.matches ? 1 : 0);
        EXPECT_EQ(tw->IsActive(), !c.matches);
        // Ends the tweens their query missed. Otherwise the 5 left by the second row would still
        // be active in the third, which queries 5 and expects no match.
        tw->Kill();
    }
}

TEST_F(TweenControl, ByTargetReachesStandAloneTweensAndWholeSequencesThatAnimateIt) {
    auto other = GameObject::Create("other");
    auto* tint = go->AddComponent<Tinted>();
    auto move = tween::LocalMoveX(tr(), 1, 1);
    auto fade = tween::Fade(*tint, 0, 1);
    // The sequence animates this transform only in its second step, which has not begun when the
    // queries run. It has to be found all the same, and as the sequence itself rather than as its
    // inner tween.
    auto landing = tween::NewSequence()
                       ->Append(tween::LocalMoveX(other->transform(), 2, 0.25f))
                       ->Append(tween::Scale(tr(), 2.f, 0.25f));
    auto elsewhere = tween::NewSequence()->Append(tween::Scale(other->transform(), 2.f, 1));
    EXPECT_EQ(TweenManager::Find(tr()), (std::vector<TweenPtr>{move, landing}));
    EXPECT_TRUE(TweenManager::IsTweening(*tint));
    EXPECT_FALSE(TweenManager::IsTweening(*go)) << "the object is not its transform";

    // A sequence counts as one, so the answer is 2, and it ends whole, including the step that
    // moves the other object.
    EXPECT_EQ(TweenManager::Kill(tr()), 2);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(landing->IsActive());
    EXPECT_TRUE(fade->IsActive());
    EXPECT_TRUE(elsewhere->IsActive());

    // No frame is stepped in this test: completing writes the end value within the call, and being
    // paused does not prevent it.
    EXPECT_EQ(TweenManager::Pause(tint), 1);
    EXPECT_TRUE(fade->IsPaused());
    EXPECT_EQ(TweenManager::Complete(tint), 1);
    EXPECT_FLOAT_EQ(tint->color().a, 0);
}

TEST_F(TweenControl, IdsInsideASequenceAreReachedThroughItOnly) {
    // The first SetId names the interval before it is appended. Append answers the sequence, so
    // the second SetId names the sequence.
    auto s = tween::NewSequence()->Append(tween::Interval(1)->SetId("inner"))->SetId("outer");
    EXPECT_FALSE(TweenManager::IsTweening("inner"));
    EXPECT_EQ(TweenManager::Kill("inner"), 0);
    EXPECT_EQ(TweenManager::Kill("outer"), 1);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenControl, ATweenOfADestroyedTargetEndsSilentlyAtItsNextUpdate) {
    auto doomed = GameObject::Create("doomed");
    auto* tint = doomed->AddComponent<Tinted>();
    Strings got;
    auto note = [&](std::string what) { return [&got, what] { got.push_back(what); }; };
    auto move = tween::LocalMoveX(doomed->transform(), 4, 1)
                    ->OnUpdate(note("update"))
                    ->OnComplete(note("complete"))
                    ->OnKill(note("kill"));
    auto fade = tween::Fade(*tint, 0, 1)->OnKill(note("fade kill"));
    auto landing = tween::NewSequence()
                       ->Append(tween::Scale(tr(), 2.f, 0.5f))
                       ->Append(tween::Scale(doomed->transform(), 2.f, 0.5f))
                       ->OnKill(note("sequence kill"));
    auto bystander = tween::LocalMoveX(tr(), 4, 1);
    // Two frames let the tweens start while their targets live. The sequence is then still in its
    // first step of 32 frames, whose target survives, yet it must end because a later step
    // animates the destroyed object.
    t.Frames(2);
    GameObject::Destroy(doomed);  // live until the end of the next frame
    t.Frames(1);
    // Drops the update notes gathered while the target lived, so whatever is in the list at the
    // end was called after the destruction.
    got.clear();
    EXPECT_TRUE(move->IsActive()) << "until its next update";
    // Reaching it by id or target now must not touch the dead object or call back.
    move->Kill(true);
    // A tween made for it now (through a handle that reads none) never calls back either.
    auto late = tween::To(
                    doomed, [] { return 0.f; }, [&](float) { got.push_back("late setter"); }, 1, 1)
                    ->OnStart(note("late start"));
    t.Frames(1);
    EXPECT_FALSE(late->IsActive());
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(got.empty()) << got.front();
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(landing->IsActive());
    // Kill(true) asked for a completion above, but with the target gone the tween does not count
    // as complete.
    EXPECT_FALSE(move->IsComplete());
    EXPECT_TRUE(bystander->IsActive());
    // The bystander shares its transform with the ended sequence, so a sequence ending this way
    // must not take other tweens of its surviving target with it.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(TweenControl, KillAllAndCompleteAllReachEveryTween) {
    Strings got;
    auto note = [&](std::string what) { return [&got, what] { got.push_back(what); }; };
    tween::LocalMoveX(tr(), 4, 1)->OnKill(note("move"));
    tween::NewSequence()->Append(tween::Interval(1))->OnKill(note("sequence"));
    t.Frames(1);
    EXPECT_EQ(TweenManager::PauseAll(), 2);
    // Paused tweens are completed too, and a completion asked for from outside reports through
    // OnKill, here in creation order.
    EXPECT_EQ(TweenManager::CompleteAll(), 2);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 4);
    EXPECT_EQ(got, (Strings{"move", "sequence"}));
    EXPECT_EQ(TweenManager::KillAll(), 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenControl, ACapacitySettingIsAcceptedAndChangesNothing) {
    TweenManager::SetCapacity(3000, 1000);
    std::vector<TweenPtr> tweens;
    for (int i = 0; i < 10; ++i) tweens.push_back(tween::Interval(0.25f));
    EXPECT_EQ(TweenManager::ActiveCount(), 10);
    // One frame for the first update at elapsed 0, then 16 frames of 1/64 s for the 0.25 s.
    t.Frames(1 + 16);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TweenManagerInstance, EachEngineHasItsOwnManager) {
    TestEngine outer;
    // The handle is dropped at once, and the tween still counts as active at the end of the test.
    tween::Interval(1);
    {
        // While the inner engine lives it is the current one, so the static calls see its empty
        // manager. When it is destroyed at the end of the block, the outer engine and its one
        // tween are current again.
        TestEngine inner;
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
        EXPECT_EQ(&TweenManager::Instance(), &inner.engine.System<TweenManager>());
    }
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

}  // namespace
