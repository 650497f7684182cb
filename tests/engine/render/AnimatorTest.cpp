/*
 * Runs an Animator on a JSON controller in frames of fixed length and checks which events fire on
 * which frame, how tracks pose objects, and what bad controllers report. The event sink and the
 * stateEnded handler write to one journal, so its order is the order in which things happened. A
 * played state is at time 0 on the next frame and moves on by one step per frame after that: with
 * steps of 0.125 s, an event at 0.25 s fires on the third frame.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

namespace {

using Journal = std::vector<std::string>;

// Takes the animation events by name and notes "frame:Name(argument)".
class EventSink : public engine::Component {
  public:
    explicit EventSink(Journal* j) : j_(j) {}
    void Awake() override {
        for (const char* name : {"Begin", "Hit", "End", "OnReceiveEvent", "PlayStarSound"})
            RegisterMessage(name, [this, name](const engine::Value& v) {
                j_->push_back(std::to_string(engine::Time::frameCount()) + ":" + name + "(" + v.ToText() +
                              ")");
                // Runs after the note is made, so an event is in the journal even when the hook
                // disables the animator or destroys the object.
                if (onEvent) onEvent(name);
            });
    }
    std::function<void(const std::string&)> onEvent;

  private:
    Journal* j_;
};

// The events of "play" and the rotation keys of "move" are out of time order on purpose: the tests
// expect them to work by time. A scale key may be one number for all axes or one per axis. A path
// names a child below the animated object, and a track without one poses the object itself.
const char* kHammer = R"({
  "default": "idle",
  "states": {
    "idle": {"length": 1, "loop": true},
    "play": {"length": 0.5,
             "events": [{"time": 0.25, "function": "OnReceiveEvent", "string": "hammerHit"},
                        {"time": 0, "function": "Begin"},
                        {"time": 0.5, "function": "PlayStarSound", "int": 3}]},
    "spin": {"length": 0.5, "loop": true,
             "events": [{"time": 0, "function": "Begin"}, {"time": 0.25, "function": "Hit"}]},
    "move": {"length": 0.5,
             "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [2, 4]]]},
                        {"property": "scale", "keys": [[0, 1], [0.5, [3, 3, 3]]]},
                        {"property": "rotation", "keys": [[0.5, 90], [0, 0]]},
                        {"path": "glow", "property": "color", "keys": [[0, "#FF000000"], [0.5, [0, 0, 1]]]},
                        {"path": "glow", "property": "sprite", "keys": [[0, "glow_0"], [0.25, "glow_1"]]},
                        {"path": "glow/spark", "property": "active", "keys": [[0, false], [0.375, true]]}]}
  }
})";

// Frames of 1/8 s, so state times are exact.
struct AnimatorFixture : ::testing::Test {
    floe_test::TestEngine t;
    Journal journal;
    // Plain pointers that own nothing: the pointer Create returns is dropped at once, and the
    // engine keeps the object alive until it is destroyed.
    GameObject* go;
    Animator* animator;
    EventSink* sink;

    AnimatorFixture() {
        t.engine.SetFixedStep(0.125);
        go = GameObject::Create("hammer").get();
        sink = go->AddComponent<EventSink>(&journal);
        animator = go->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(*engine::json::Parse(kHammer), "hammer"));
        ended_ = animator->stateEnded.Subscribe([this](const std::string& s) {
            journal.push_back(std::to_string(engine::Time::frameCount()) + ":ended " + s);
        });
    }

  private:
    // Declared last and so destroyed first, before the journal its handler writes to.
    engine::Subscription ended_;
};

TEST_F(AnimatorFixture, EventsFireAtTheirTimesAndTheEndIsSeen) {
    EXPECT_EQ(animator->currentState(), "idle");  // the default state
    animator->Play("play");
    t.Frames(6);
    // The end is noted on the same frame as the event at 0.5 s, and after it. The sixth frame adds
    // nothing, since a state that doesn't loop stops at its length.
    EXPECT_EQ(journal,
              (Journal{"1:Begin()", "3:OnReceiveEvent(hammerHit)", "5:PlayStarSound(3)", "5:ended play"}));
    EXPECT_TRUE(animator->isFinished());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
    EXPECT_TRUE(animator->IsInState("play"));
}

TEST_F(AnimatorFixture, PlayRestartsTheStateAndAnUnknownStateKeepsTheCurrentOne) {
    animator->Play("play");
    t.Frames(3);
    // The state is at 0.25 s here. Playing it again puts it back to 0, so Begin fires a second
    // time on frame 4, and the two unknown names after it neither undo that restart nor warn more
    // than once.
    animator->Play("play");
    animator->Play("nope");
    animator->Play("nope");
    t.Frames(1);
    EXPECT_EQ(journal, (Journal{"1:Begin()", "3:OnReceiveEvent(hammerHit)", "4:Begin()"}));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    EXPECT_EQ(t.log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(
        t.log.Contains(engine::LogType::Warning, "Animator on 'hammer': no state 'nope' in 'hammer'"));
}

TEST_F(AnimatorFixture, ALoopingStateFiresEveryCycleAndAcrossBigSteps) {
    animator->Play("spin");
    t.Frames(6);  // t = 0 .. 0.625
    EXPECT_EQ(journal, (Journal{"1:Begin()", "3:Hit()", "5:Begin()"}));
    journal.clear();
    t.engine.SetFixedStep(1.125);  // two and a quarter cycles in one step
    // The step of 1.125 s has to fit under the maximum, or it would be cut short. The limit is
    // static, so it is set back right after the frame.
    engine::Time::SetMaximumDeltaTime(2);
    t.Frames(1);
    engine::Time::SetMaximumDeltaTime(1.f / 3.f);
    // Time goes from 0.625 to 1.75 s in cycles of 0.5 s, which passes Hit at 0.75, 1.25 and 1.75
    // and Begin at 1 and 1.5. The final time gives 1.75 / 0.5 = 3.5 cycles.
    EXPECT_EQ(journal, (Journal{"7:Hit()", "7:Begin()", "7:Hit()", "7:Begin()", "7:Hit()"}));
    EXPECT_FALSE(animator->isFinished());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 3.5f);
}

TEST_F(AnimatorFixture, TracksPoseTheObjectAndItsChildren) {
    auto glow = GameObject::Create("glow", go);
    auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
    auto spark = GameObject::Create("spark", glow.get());
    go->transform().SetLocalPosition({9, 9, 7});
    animator->Play("move");
    t.Frames(3);  // t = 0.25
    auto& tr = go->transform();
    EXPECT_EQ(tr.localPosition(), (engine::Vector3{1, 2, 7}));  // an [x, y] track leaves z alone
    EXPECT_EQ(tr.localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(tr.localEulerAngles().z, 45);
    // Halfway from "#FF000000", red with alpha 0, to [0, 0, 1], blue whose missing alpha counts as
    // 1. Position, scale and rotation are at their midpoints too.
    EXPECT_EQ(sprite->color(), (engine::Color{0.5f, 0, 0.5f, 0.5f}));
    ASSERT_TRUE(sprite->sprite());
    // Sprites don't blend: the key at 0.25 s takes over once its time is reached. The active key
    // at 0.375 s is still ahead, so the spark stays off.
    EXPECT_EQ(sprite->sprite()->name, "glow_1");
    EXPECT_FALSE(spark->activeSelf());
    t.Frames(2);  // t = 0.5, held after the end
    t.Frames(3);
    EXPECT_EQ(tr.localPosition(), (engine::Vector3{2, 4, 7}));
    EXPECT_EQ(sprite->color(), engine::Color::blue);
    EXPECT_TRUE(spark->activeSelf());
}

TEST_F(AnimatorFixture, AHandlerThatPlaysAnotherStateEndsTheOldOnesEvents) {
    sink->onEvent = [this](const std::string& name) {
        if (name == "OnReceiveEvent") animator->Play("spin");
    };
    animator->Play("play");
    t.Frames(4);
    // Play works the same from inside a handler: "spin" starts at 0 on the following frame, so its
    // Begin comes on frame 4, and "play" is not reported as ended.
    EXPECT_EQ(journal, (Journal{"1:Begin()", "3:OnReceiveEvent(hammerHit)", "4:Begin()"}));
    EXPECT_EQ(animator->currentState(), "spin");
}

TEST_F(AnimatorFixture, AHandlerThatDisablesStopsTheWalkAndADestroyedObjectIsLeftAlone) {
    sink->onEvent = [this](const std::string&) { animator->SetEnabled(false); };
    animator->Play("play");
    t.Frames(4);
    EXPECT_EQ(journal, (Journal{"1:Begin()"}));
    sink->onEvent = [this](const std::string&) { GameObject::Destroy(go); };
    animator->SetEnabled(true);  // back in the default state
    animator->Play("spin");
    // Three frames are needed: "spin" would reach its Hit at 0.25 s on frame 7, so a missing Hit
    // shows that the destroyed object no longer runs.
    t.Frames(3);
    EXPECT_EQ(journal, (Journal{"1:Begin()", "5:Begin()"}));
}

TEST_F(AnimatorFixture, DisabledAnimatorsHoldAndComeBackInTheirDefaultState) {
    animator->Play("play");
    t.Frames(2);
    go->SetActive(false);
    t.Frames(5);
    EXPECT_EQ(journal, (Journal{"1:Begin()"}));
    go->SetActive(true);
    // Going inactive forgets "play" at 0.125 s; it is not resumed on activation.
    EXPECT_EQ(animator->currentState(), "idle");
    animator->speed = 0;
    animator->Play("play");
    t.Frames(5);
    EXPECT_EQ(journal, (Journal{"1:Begin()", "8:Begin()"}));  // posed at 0, then held
}

TEST_F(AnimatorFixture, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    animator->Play("play");
    t.Frames(5);
    // Begin needs no time to pass, so it fires even at time scale 0. The other four frames add
    // nothing.
    EXPECT_EQ(journal, (Journal{"1:Begin()"}));
    animator->unscaledTime = true;
    t.Frames(2);
    engine::Time::SetTimeScale(1);
    // Unscaled time picks up from 0: frame 6 reaches 0.125 s and frame 7 reaches 0.25 s.
    EXPECT_EQ(journal, (Journal{"1:Begin()", "7:OnReceiveEvent(hammerHit)"}));
}

TEST_F(AnimatorFixture, AnEventNobodyHandlesIsAnError) {
    // Takes away just the receiver; the animator stays and still sends Begin.
    GameObject::DestroyImmediate(sink);
    animator->Play("play");
    t.Frames(1);
    EXPECT_TRUE(
        t.log.Contains(engine::LogType::Error, "SendMessage Begin has no receiver! (object 'hammer')"));
}

TEST(AnimatorController, MalformedControllersNameTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message starts with the name given to FromJson, here "c", followed by the path to the
    // faulty member, with indexes counted from 0.
    const Case cases[] = {
        {R"({"states": {"a": {"length": -1}}})",
         "c: states.a.length: a time must be a number of seconds, 0 or more"},
        {R"({"states": {"a": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}})",
         "c: states.a.tracks[0].property: expected position, scale, rotation, color, alpha, sprite or "
         "active"},
        {R"({"states": {"a": {"tracks": [{"property": "position", "keys": [[0, [1]]]}]}}})",
         "c: states.a.tracks[0].keys[0]: expected 2 to 3 numbers"},
        {R"({"states": {"a": {"tracks": [{"property": "color", "keys": [[0, "#GG0000"]]}]}}})",
         "c: states.a.tracks[0].keys[0]: \"#GG0000\" is not a colour like \"#FF8800\""},
        {R"({"states": {"a": {"tracks": [{"property": "sprite", "keys": [0]}]}}})",
         "c: states.a.tracks[0].keys[0]: a key is [time, value]"},
        {R"({"states": {"a": {"events": [{"time": 1, "function": "F"}], "length": 0.5}}})",
         "c: states.a.events: the event 'F' at 1 s comes after the state's length 0.5 s"},
        {R"({"states": {"a": {"events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]}}})",
         "c: states.a.events[0]: an event takes one argument at most"},
        {R"({"states": {"a": {"events": [{"time": 0, "int": 1}]}}})",
         "c: states.a.events[0].function: expected the name of the handler"},
        {R"({"default": "b", "states": {"a": {}}})", "c: default: there is no state 'b'"},
        {R"([1])", "c: a controller is an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::FromJson(*engine::json::Parse(c.json), "c");
            // Reached only when FromJson doesn't throw, which means a malformed controller got
            // through.
            ADD_FAILURE() << "accepted";
        } catch (const engine::json::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The length defaults to the last key or event.
    auto c = AnimatorController::FromJson(
        *engine::json::Parse(R"({"states": {"a": {"events": [{"time": 0.7, "function": "F"}]}}})"), "c");
    EXPECT_FLOAT_EQ(c->Find("a")->length, 0.7f);
}

TEST(AnimatorController, LoadsByNameAndReportsAMissingOrBrokenOneOnce) {
    support::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "animations");
    std::ofstream(assets.Path() / "animations" / "lamp.json") << R"({"default": "on", "states": {"on": {}}})";
    std::ofstream(assets.Path() / "animations" / "broken.json") << R"({"states": {"on": {"loop": 1}}})";
    engine::Resources::SetRoot(assets.Path());
    floe_test::TestEngine t;
    auto* a = GameObject::Create("lamp")->AddComponent<Animator>();
    EXPECT_TRUE(a->SetController("lamp"));
    EXPECT_EQ(a->currentState(), "on");
    // Loading the same name again gives the very controller the animator holds, not a second copy.
    EXPECT_EQ(AnimatorController::Load("lamp"), a->controller());
    // A failed load also takes away the "lamp" controller set before, which is why Play("on")
    // further down finds no state. The repeated calls here and for "broken" must not log again.
    EXPECT_FALSE(a->SetController("gone"));
    EXPECT_FALSE(a->SetController("gone"));
    EXPECT_FALSE(AnimatorController::Load("broken"));
    EXPECT_FALSE(AnimatorController::Load("broken"));
    a->Play("on");  // no controller now: one warning, nothing else
    t.Frames(1);
    engine::Resources::ResetRoot();
    EXPECT_EQ(t.log.Messages(engine::LogType::Warning),
              (std::vector<std::string>{"Animation not found: animations/gone.json; its animators stay still",
                                        "Animator on 'lamp': no state 'on' in its missing controller"}));
    EXPECT_EQ(
        t.log.Messages(engine::LogType::Error),
        (std::vector<std::string>{
            "animations/broken.json: states.on.loop: expected true or false; its animators stay still"}));
}

}  // namespace
