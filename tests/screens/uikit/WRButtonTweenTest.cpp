// The button press tween on a toolkit UI item: the squeeze and the spring back, the switch without
// tweens, tweens shared by object name, and the up-or-release choice read at enable.
#include "screens/uikit/WRButtonTween.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/toolkit/ToolkitUIItem.h"
#include "support/Services.h"

namespace {

// The tests raise the item's events by hand in place of real input and read the scale of the
// button's object. Components are reached through raw pointers, so the objects must stay alive for
// the whole test.
class WRButtonTweenTest : public support::ServicesTest {
  protected:
    // A button built as a scene builds it: fields set while inactive, then activated.
    WRButtonTween* MakeButton(const std::string& name, float duration = 1.3f, float scale = 1.f) {
        auto o = engine::GameObject::Create(name);
        o->SetActive(false);
        // This must come before activation, because the tween takes the scale it finds then as the
        // one to return to.
        o->transform().SetLocalScale(scale);
        auto* item = o->AddComponent<engine::ToolkitUIItem>();
        auto* tween = o->AddComponent<WRButtonTween>();
        tween->uiItem = engine::Ref<engine::ToolkitUIItem>(item);
        tween->tweenDuration = duration;
        o->SetActive(true);
        return tween;
    }
    static engine::ToolkitUIItem& Item(WRButtonTween* b) { return *b->uiItem; }
    static float ScaleOf(WRButtonTween* b) { return b->gameObject().transform().localScale().x; }
};

TEST_F(WRButtonTweenTest, PressSqueezesWithOvershootAndAQuickReleaseJumpsToTheSqueezeThenSpringsBack) {
    WRButtonTween* b = MakeButton("Play");
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.f);
    Item(b).OnDown.Raise();
    EXPECT_TRUE(b->internalTweenInProgress);
    float lowest = 1.f;
    // The lowest value over six frames is kept, so the test does not depend on the exact frame in
    // which the overshoot peaks.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        lowest = std::min(lowest, ScaleOf(b));
    }
    EXPECT_LT(lowest, 0.9f) << "the elastic ease overshoots the squeeze";
    Item(b).OnUp.Raise();
    // No frame passes between the release and this check, so the jump comes from the release
    // handler itself and the spring back has not moved yet.
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.9f) << "the press tween completed at once";
    float highest = 0.f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, ScaleOf(b));
    }
    EXPECT_GT(highest, 1.f) << "and springs back past its up scale";
    // 30 frames are 0.5 s, well inside the 1.3 s duration, so the spring back is still running.
    EXPECT_TRUE(b->internalTweenInProgress);
    Frames(60);  // 1.5 s after the release
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.f);
    EXPECT_FALSE(b->internalTweenInProgress);
}

TEST_F(WRButtonTweenTest, ANonPositiveDurationSwitchesScalesAtOnce) {
    // Zero and negative durations must act alike. No frames are stepped in this test, so each
    // scale has to change inside the event call.
    for (float duration : {0.f, -1.f}) {
        SCOPED_TRACE(duration);
        WRButtonTween* b = MakeButton("Button", duration, 2.f);
        EXPECT_EQ(b->onUpScale, (engine::Vector3{2, 2, 2})) << "the up scale is the one at creation";
        Item(b).OnDown.Raise();
        EXPECT_FLOAT_EQ(ScaleOf(b), 0.9f);
        Item(b).OnUp.Raise();
        EXPECT_FLOAT_EQ(ScaleOf(b), 2.f);
        EXPECT_FALSE(b->internalTweenInProgress);
    }
}

TEST_F(WRButtonTweenTest, ReleasingOneButtonCompletesTheTweenOfAnotherOfTheSameName) {
    WRButtonTween* a = MakeButton("Button");
    WRButtonTween* b = MakeButton("Button");
    WRButtonTween* other = MakeButton("Other");
    Item(a).OnDown.Raise();
    Item(other).OnDown.Raise();
    Frames(3);
    // The press does not complete the running tween of the first button, although both share a
    // name.
    Item(b).OnDown.Raise();  // b had no tween of its own running: nothing completes
    EXPECT_NE(ScaleOf(a), 0.9f);
    Frames(1);
    Item(b).OnUp.Raise();  // b's tween runs: every tween named "Button" completes
    // This button's own item never raised its up event; the squeeze was finished for it through
    // the shared name.
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.9f);
    EXPECT_NE(ScaleOf(other), 0.9f) << "another name is left alone";
}

TEST_F(WRButtonTweenTest, TheReleaseFlagTakesEffectAtTheNextEnable) {
    WRButtonTween* b = MakeButton("Button", 0.f);
    // Presses, raises the given event and tells whether the button sprang back. With duration 0
    // the answer is there at once: 1 if the event was listened to, 0.9 if not. The press comes
    // first because a scale of 1 left from an earlier call would otherwise look like a spring
    // back.
    auto springsOn = [&](engine::Event<>& event) {
        Item(b).OnDown.Raise();
        event.Raise();
        return ScaleOf(b) == 1.f;
    };
    EXPECT_TRUE(springsOn(Item(b).OnUp));
    EXPECT_FALSE(springsOn(Item(b).OnRelease));
    // The getter reports the new value at once, but the listener chosen at the last enable stays
    // in place.
    b->InternalSetUseOnReleaseInsteadOfOnUp(true);
    EXPECT_TRUE(b->UseOnReleaseInsteadOfOnUp());
    EXPECT_TRUE(springsOn(Item(b).OnUp)) << "not yet";
    // Disabling removes the old listener and enabling reads the flag again, so both steps are
    // needed.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_TRUE(springsOn(Item(b).OnRelease));
    EXPECT_FALSE(springsOn(Item(b).OnUp)) << "the up event was left on disable";
    b->gameObject().SetActive(false);
    // All three events are checked because the flag changed during the test, and a listener from
    // either setting could have stayed behind.
    EXPECT_FALSE(Item(b).OnDown.HasListeners());
    EXPECT_FALSE(Item(b).OnUp.HasListeners());
    EXPECT_FALSE(Item(b).OnRelease.HasListeners());
}

TEST_F(WRButtonTweenTest, EnableRestoresTheUpScaleWithOrWithoutAnItem) {
    auto o = engine::GameObject::Create("Bare");
    o->SetActive(false);
    auto target = engine::GameObject::Create("Face", o.get());
    target->transform().SetLocalScale(1.5f);
    // No item is assigned here, so enabling must cope without events to listen to.
    auto* b = o->AddComponent<WRButtonTween>();
    b->target = target;
    o->SetActive(true);
    // Changed by hand after the up scale of 1.5 was taken. The next enable has to put 1.5 back and
    // not adopt 0.5 as the new up scale.
    target->transform().SetLocalScale(0.5f);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.f) << "only the target is scaled";
}

}  // namespace
