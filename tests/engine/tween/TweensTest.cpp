/*
 * Checks the factory functions for each kind of tween: which value each one drives, where it
 * stands half way and at the end, and how the options for ease, speed, relative ends and From
 * change that. The central test is a table whose rows pair a function that makes the tween with
 * one that reads the animated value, so one loop can step and compare them all. Values of
 * different types are flattened to lists of floats for this. Each test calls Reset first, which
 * builds the piece under its shifted parent.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "TweenFixture.h"

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::RotateMode;
using engine::TweenPtr;
using engine::Vector3;
using floe_test::FakeVoice;
using floe_test::Tinted;
using floe_test::TweenFixture;
namespace tween = engine::tween;

namespace {

using Values = std::vector<float>;

Values Of(Vector3 v) {
    return {v.x, v.y, v.z};
}
Values Of(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Values Of(float f) {
    return {f};
}

void ExpectNear(const Values& actual, const Values& expected) {
    // Stops before the loop could index past the shorter list. It leaves only this function; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "component " << i;
}

struct TweenKinds : TweenFixture {
    // The piece sits under a parent moved to x = 10, so world and local values differ.
    engine::Ref<GameObject> parent;
    // Belongs to the current piece, so it is valid only until Reset makes the next one.
    Tinted* tint = nullptr;
    FakeVoice voice;
    float value = 2;

    // Also replaces the piece made by the fixture's constructor. Local (1, 2, 3) under a parent at
    // x = 10 is world (11, 2, 3), the start from which the rows for world moves are worked out.
    void Reset() {
        if (parent) GameObject::DestroyImmediate(parent.get());
        parent = GameObject::Create("board");
        parent->transform().SetLocalPosition({10, 0, 0});
        go = GameObject::Create("piece", parent.get());
        tr().SetLocalPosition({1, 2, 3});
        tr().SetLocalEulerAngles({0, 0, 10});
        tint = go->AddComponent<Tinted>();
        voice = {};
        value = 2;
    }
};

TEST_F(TweenKinds, EachKindIsHalfWayAtHalfItsDurationAndAtItsEndAtTheEnd) {
    struct Case {
        const char* name;
        std::function<TweenPtr()> make;
        std::function<Values()> read;
        Values half, end;
    };
    // The readers and makers look up the piece when they are called, not when the table is built,
    // so they reach the one that Reset has made for their row.
    auto world = [this] { return Of(tr().position()); };
    auto local = [this] { return Of(tr().localPosition()); };
    auto scale = [this] { return Of(tr().localScale()); };
    // The angle is compared as it stands, not wrapped to 0..360: -350 and 10 point the same way,
    // but only the first shows that the piece has turned almost a full circle.
    auto angle = [this] { return Of(tr().localEulerAngles().z); };
    // With a linear ease the half value is the mean of start and end. World x goes from 11 to 15
    // and is 13 half way; the angle goes from 10 to -350 and is -170; adding 90 to 10 ends at 100
    // and passes 55.
    Case cases[] = {
        {"world move",
         [&] {
             return tween::Move(tr(), {15, 6, 3}, 0.5f);
         },
         world,
         {13, 4, 3},
         {15, 6, 3}},
        {"local move",
         [&] {
             return tween::LocalMove(tr(), {5, 6, 7}, 0.5f);
         },
         local,
         {3, 4, 5},
         {5, 6, 7}},
        {"world x keeps y and z",
         [&] { return tween::MoveX(tr(), 15, 0.5f); },
         world,
         {13, 2, 3},
         {15, 2, 3}},
        {"world y", [&] { return tween::MoveY(tr(), 6, 0.5f); }, world, {11, 4, 3}, {11, 6, 3}},
        {"world z", [&] { return tween::MoveZ(tr(), 7, 0.5f); }, world, {11, 2, 5}, {11, 2, 7}},
        {"local x", [&] { return tween::LocalMoveX(tr(), 5, 0.5f); }, local, {3, 2, 3}, {5, 2, 3}},
        {"local y", [&] { return tween::LocalMoveY(tr(), 4, 0.5f); }, local, {1, 3, 3}, {1, 4, 3}},
        {"local z", [&] { return tween::LocalMoveZ(tr(), 1, 0.5f); }, local, {1, 2, 2}, {1, 2, 1}},
        {"scale vector",
         [&] {
             return tween::Scale(tr(), Vector3{3, 5, 1}, 0.5f);
         },
         scale,
         {2, 3, 1},
         {3, 5, 1}},
        {"scale uniform", [&] { return tween::Scale(tr(), 3.f, 0.5f); }, scale, {2, 2, 2}, {3, 3, 3}},
        {"scale x", [&] { return tween::ScaleX(tr(), 3, 0.5f); }, scale, {2, 1, 1}, {3, 1, 1}},
        {"scale y", [&] { return tween::ScaleY(tr(), 0, 0.5f); }, scale, {1, 0.5f, 1}, {1, 0, 1}},
        {"scale z", [&] { return tween::ScaleZ(tr(), 2, 0.5f); }, scale, {1, 1, 1.5f}, {1, 1, 2}},
        // 10 to 350 the short way is 20 degrees backwards.
        {"rotate the short way", [&] { return tween::LocalRotate(tr(), 350, 0.5f); }, angle, {0}, {-10}},
        {"rotate beyond 360",
         [&] { return tween::LocalRotate(tr(), -350, 0.5f, RotateMode::FastBeyond360); },
         angle,
         {-170},
         {-350}},
        {"rotate by an added angle",
         [&] { return tween::LocalRotate(tr(), 90, 0.5f, RotateMode::LocalAxisAdd); },
         angle,
         {55},
         {100}},
        {"world rotation",
         [&] { return tween::Rotate(tr(), 50, 0.5f); },
         [&] { return Of(tr().eulerZ()); },
         {30},
         {50}},
        {"float value",
         [&] { return tween::To([&] { return value; }, [&](float v) { value = v; }, 4, 0.5f); },
         [&] { return Of(value); },
         {3},
         {4}},
        {"vector value with a target",
         [&] {
             return tween::To(
                 go, [&] { return tr().localScale(); }, [&](Vector3 v) { tr().SetLocalScale(v); },
                 Vector3{0, 0, 0}, 0.5f);
         },
         scale,
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
        {"colour",
         [&] {
             return tween::ColorTo(*tint, Color{0, 0, 1, 0}, 0.5f);
         },
         [&] { return Of(tint->color()); },
         {0.5f, 0.5f, 1, 0.5f},
         {0, 0, 1, 0}},
        {"fade keeps the colour",
         [&] { return tween::Fade(*tint, 0, 0.5f); },
         [&] { return Of(tint->color()); },
         {1, 1, 1, 0.5f},
         {1, 1, 1, 0}},
        {"volume",
         [&] { return tween::Volume(voice, 0, 0.5f); },
         [&] { return Of(voice.level); },
         {0.5f},
         {0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        TweenPtr tw = c.make();
        // Replaces the default OutQuad, under which half the time would already be three quarters
        // of the way.
        tw->SetEase(Ease::Linear);
        t.Frames(1);  // first update: elapsed 0
        t.Frames(16);
        ExpectNear(c.read(), c.half);
        // 16 + 15 frames are one short of the 32 that 0.5 s takes, so the tween must still be
        // active here and end in the next frame.
        t.Frames(15);
        EXPECT_TRUE(tw->IsActive()) << "one frame before its end";
        t.Frames(1);
        EXPECT_FALSE(tw->IsActive());
        EXPECT_TRUE(tw->IsComplete());
        ExpectNear(c.read(), c.end);
    }
}

TEST_F(TweenKinds, EveryEaseEndsExactlyAtItsEndValueAtItsDuration) {
    Reset();
    // Walks the eases by their numeric values up to InOutElastic; one placed after it in the enum
    // would not be visited.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(engine::EaseName(ease));
        tr().SetLocalPosition({0, 0, 0});
        auto tw = tween::LocalMoveX(tr(), 4, 0.5f)->SetEase(ease);
        EXPECT_EQ(FramesUntilEnded(tw), 1 + 32);
        // Compared exactly, not nearly: the end value must arrive without a rounding error from
        // the ease curve.
        EXPECT_EQ(tr().localPosition().x, 4);
    }
}

TEST_F(TweenKinds, WithoutAnEaseATweenUsesTheDefaultOutQuad) {
    Reset();
    auto tw = tween::LocalMoveX(tr(), 5, 0.5f);
    // One frame at elapsed 0 and 16 more make 0.25 s, half the duration. From 1 to 5 that gives 1
    // + 4 * 0.75 = 4.
    t.Frames(17);
    // OutQuad at half time is three quarters of the way.
    EXPECT_FLOAT_EQ(tr().localPosition().x, 4);
    EXPECT_EQ(tw->GetEase(), Ease::OutQuad);
}

TEST_F(TweenKinds, SpinTurnsForEverByItsAngleEachLoop) {
    Reset();
    auto spin = tween::Spin(tr(), -90, 0.5f);
    t.Frames(1 + 64 + 16);  // two and a half loops
    // 80 frames are 1.25 s, or 2.5 loops of -90 degrees, which is -225 from the start at 10. The
    // angle keeps adding up across loops and is not wrapped.
    EXPECT_NEAR(tr().localEulerAngles().z, 10 - 225, 1e-3);
    EXPECT_TRUE(spin->IsActive());
    EXPECT_EQ(spin->Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenKinds, SpeedBasedDurationIsTheDistanceAtStartOverTheSpeed) {
    Reset();
    // Once the tween is speed based, the last argument is units per second, not seconds.
    auto tw = tween::LocalMove(tr(), {4, 6, 3}, 10)->SetSpeedBased()->SetEase(Ease::Linear)->SetDelay(0.25f);
    t.Frames(8);
    // The piece moves during the delay; the distance is measured from where it is at the start.
    tr().SetLocalPosition({-2, -2, 3});
    // The delay ends 16 frames after the first update, in frame 17, and 8 frames have passed, so 9
    // remain. From (-2, -2, 3) to (4, 6, 3) is 6 across and 8 up, a distance of 10, so 1 s or 64
    // frames. Measured from the old place (1, 2, 3) it would be 5 units and half the time.
    EXPECT_EQ(FramesUntilEnded(tw), 9 + 64);  // the rest of the delay, then 10 units at 10 per second
    EXPECT_FLOAT_EQ(tw->Duration(), 1);
    ExpectNear(Of(tr().localPosition()), {4, 6, 3});
}

TEST_F(TweenKinds, RelativeEndIsAnOffsetFromTheValueTakenWhenPlayStarts) {
    Reset();
    auto tw = tween::LocalMove(tr(), {1, 0, 0}, 0.25f)->SetRelative()->SetDelay(0.25f);
    t.Frames(4);
    tr().SetLocalPosition({5, 0, 0});
    FramesUntilEnded(tw);
    // 5 + 1 = 6. Had the start been taken when the tween was built, at x = 1, the end would be 2.
    ExpectNear(Of(tr().localPosition()), {6, 0, 0});
}

TEST_F(TweenKinds, FromShowsItsStartValueAtOnceAndPlaysToTheEnd) {
    Reset();
    auto tw = tween::Scale(tr(), 1.f, 0.25f)->From(Vector3{0, 0, 0});
    ExpectNear(Of(tr().localScale()), {0, 0, 0});  // while it is still being built
    tw->SetDelay(0.25f);
    t.Frames(8);
    ExpectNear(Of(tr().localScale()), {0, 0, 0});  // the delay does not undo it
    FramesUntilEnded(tw);
    ExpectNear(Of(tr().localScale()), {1, 1, 1});

    // Without a value: from the given end back to where it is now.
    auto back = tween::LocalMoveX(tr(), 9, 0.25f)->From();
    // The piece jumps to 9 at once, and the 1 where Reset had put it becomes the end of the tween.
    EXPECT_FLOAT_EQ(tr().localPosition().x, 9);
    FramesUntilEnded(back);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 1);
}

TEST_F(TweenKinds, IntervalsAndDelayedCallsOnlyWait) {
    Reset();
    auto interval = tween::Interval(0.5f);
    auto call = tween::DelayedCall(0.25f, Note("call"));
    EXPECT_EQ(FramesUntilEnded(interval), 1 + 32);
    EXPECT_EQ(journal, (std::vector<std::string>{"call@17"}));
    EXPECT_FALSE(call->IsActive());
    ExpectNear(Of(tr().localPosition()), {1, 2, 3});
}

}  // namespace
