/*
 * Tests the engine's frame loop, clock, scene loading and update walk. Each test builds its own
 * TestEngine and steps it with Frames, so results depend on how many frames ran and on what was
 * set up before them. Probe components write to a shared list or count their calls, which makes
 * the order and number of hook calls visible. Scene changes and destruction are partly deferred to
 * the end of a frame, so several tests check the state on both sides of that point.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

using engine::GameObject;
using floe_test::TestEngine;

namespace {

// One object serves as both an engine system and a component, so system phases and component hooks
// land in the same list. `order` must be set before the first frame, as the hooks use it
// unchecked.
struct PhaseProbe : engine::EngineSystem, engine::Component {
    std::vector<std::string>* order = nullptr;
    void OnInput() override { order->push_back("input"); }
    void OnTweens() override { order->push_back("tweens"); }
    void OnAnimators() override { order->push_back("animators"); }
    void OnDraw() override { order->push_back("draw"); }
    void Start() override { order->push_back("start"); }
    void Update() override { order->push_back("update"); }
    void LateUpdate() override { order->push_back("late"); }
};

// Waits before it writes, so starting the routine adds nothing to the list; the entry comes when a
// frame resumes it. It never ends by itself.
engine::Routine Step(std::vector<std::string>* order) {
    for (;;) {
        co_await engine::NextFrame();
        order->push_back("routine");
    }
}

// The same loop for the end-of-frame wait, to show that this resumes after drawing.
engine::Routine AtEnd(std::vector<std::string>* order) {
    for (;;) {
        co_await engine::WaitEndOfFrame();
        order->push_back("end-of-frame");
    }
}

struct DestroyProbe : engine::Component {
    std::vector<std::string>* order = nullptr;
    void OnDestroy() override { order->push_back("destroy"); }
};

TEST(Engine, OneFrameRunsItsPhasesInTheFixedOrder) {
    // Declared before the engine, so it is destroyed after it; the probes and routines keep raw
    // pointers to it.
    std::vector<std::string> order;
    TestEngine t;
    auto go = GameObject::Create("probe");
    auto* probe = go->AddComponent<PhaseProbe>();
    probe->order = &order;
    t.engine.AddSystem(probe);
    probe->StartRoutine(Step(&order));
    probe->StartRoutine(AtEnd(&order));
    auto doomed = GameObject::Create("doomed");
    doomed->AddComponent<DestroyProbe>()->order = &order;
    // Requested before the frame, yet "destroy" is expected last, because destruction waits for
    // the end of the frame.
    GameObject::Destroy(doomed);
    engine::MainThreadQueue::Post([&] { order.push_back("queue"); });
    t.Frames(1);
    // The engine was given a pointer to a component that its game object holds, so it is taken out
    // while that object still exists.
    t.engine.RemoveSystem(probe);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "queue", "start", "update", "routine", "tweens",
                                               "animators", "late", "draw", "end-of-frame", "destroy"}));
}

TEST(Engine, ClockDrivesScaledAndUnscaledTimeWithAClampedStep) {
    TestEngine t;
    // Each frame now advances the clock by 0.25 s, so two frames give 0.5.
    t.engine.SetFixedStep(0.25);
    t.Frames(2);
    EXPECT_EQ(engine::Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 0.5);
    // Scale 0 freezes scaled time at 0.5 while unscaled time goes on to 3 * 0.25 = 0.75.
    engine::Time::SetTimeScale(0);
    t.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 0.5);
    EXPECT_DOUBLE_EQ(engine::Time::unscaledTime(), 0.75);
    engine::Time::SetTimeScale(1);
    t.clock->AdvanceReal(10);  // a stall moves the game by the maximum step only
    t.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::maximumDeltaTime());
    // Real time is not clamped: the ten-second stall plus four steps of 0.25 gives 11.
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 11.0);
}

// The clock is moved by hand, so no frame is needed. The second that passes after Stop must not be
// counted.
TEST(Engine, StopwatchMeasuresRealTime) {
    TestEngine t;
    engine::Stopwatch sw;
    sw.Start();
    t.clock->AdvanceReal(1.5);
    EXPECT_EQ(sw.ElapsedMilliseconds(), 1500);
    sw.Stop();
    t.clock->AdvanceReal(1);
    EXPECT_EQ(sw.ElapsedMilliseconds(), 1500);
}

TEST(Engine, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    TestEngine t;
    engine::Engine::RegisterScene("Play", [](engine::Scene&) { GameObject::Create("board"); });
    auto loading = GameObject::Create("loading");
    auto op = t.engine.LoadSceneAsync("Play");
    ASSERT_TRUE(op);
    // Set before the first frame, or the load could activate the scene at once. Progress then
    // stays at 0.9 however many frames pass.
    op->allowSceneActivation = false;
    t.Frames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(loading);
    op->allowSceneActivation = true;
    t.Frames(1);
    EXPECT_FALSE(loading);  // replaced at the end of that frame
    EXPECT_NE(t.engine.Find("board"), nullptr);
    // The new scene is already in place here, but completion is reported one frame later, so code
    // that waits on isDone runs after the swap.
    EXPECT_FALSE(op->isDone);
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(t.engine.ActiveScene().name(), "Play");
}

TEST(Engine, UnknownSceneIsAnErrorNotACrash) {
    TestEngine t;
    t.engine.LoadScene("Nowhere");
    EXPECT_EQ(t.engine.LoadSceneAsync("Nowhere"), nullptr);
    // One error from each of the two calls; the asynchronous one also returns null, which callers
    // have to check.
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 2u);
}

TEST(Engine, AdditiveLoadKeepsTheActiveScene) {
    TestEngine t;
    engine::Engine::RegisterScene("Overlay", [](engine::Scene&) { GameObject::Create("hud"); });
    auto board = GameObject::Create("board");
    // The second argument makes the load additive: the board stays, and the new object belongs to
    // the overlay's own scene.
    auto op = t.engine.LoadSceneAsync("Overlay", true);
    t.Frames(2);
    EXPECT_TRUE(board);
    EXPECT_NE(t.engine.Find("hud"), nullptr);
    EXPECT_EQ(t.engine.Find("hud")->scene()->name(), "Overlay");
}

TEST(Engine, TheActiveSceneCanChangeAndAnUnloadEndsAtTheFramesEndReportingDoneNext) {
    TestEngine t;
    engine::Engine::RegisterScene("Overlay", [](engine::Scene&) { GameObject::Create("hud"); });
    engine::Scene* first = &t.engine.ActiveScene();
    auto board = GameObject::Create("board");
    t.engine.LoadSceneAsync("Overlay", true);
    t.Frames(2);
    engine::Scene* overlay = t.engine.FindScene("Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(t.engine.SetActiveScene(&t.engine.PersistentScene())) << "never the persistent scene";
    ASSERT_TRUE(t.engine.SetActiveScene(overlay));
    // New objects go into whichever scene is active at the time of creation.
    EXPECT_EQ(GameObject::Create("made")->scene(), overlay);

    auto op = t.engine.UnloadSceneAsync(first);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(t.engine.UnloadSceneAsync(first), op) << "asked twice: one unload";
    EXPECT_TRUE(board);
    t.Frames(1);
    EXPECT_FALSE(board) << "gone at the end of the frame";
    EXPECT_FALSE(op->isDone);
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    // Unloading the active scene makes the newest other one active, or an empty one.
    t.engine.UnloadSceneAsync(overlay);
    // The first scene is already gone and the persistent one does not qualify, so an empty
    // "Untitled" scene takes over.
    t.Frames(1);
    EXPECT_EQ(t.engine.ActiveScene().name(), "Untitled");
    EXPECT_EQ(t.engine.FindScene("Overlay"), nullptr);
    engine::LogCapture log;
    // Built on the stack and never given to the engine, so the request must be refused with null
    // and an error.
    engine::Scene stray("Stray");
    EXPECT_EQ(t.engine.UnloadSceneAsync(&stray), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unloading a scene that is not loaded"));
}

}  // namespace

namespace {

// Overrides both hooks the walk looks for. The counts start at zero, so they tell exactly how many
// frames reached it.
struct Counter : engine::Component {
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

// Adds a counter to `target` from inside the Update walk, once.
struct Planter : engine::Component {
    // Both are Refs, which read as none once their object is destroyed, so Update can test them
    // before use.
    engine::Ref<GameObject> target;
    engine::Ref<Counter> planted;
    void Update() override {
        if (planted.get_if()) return;
        if (GameObject* t = target.get_if()) planted = engine::Ref<Counter>(t->AddComponent<Counter>());
    }
};

}  // namespace

// The frame walk passes by trees whose components have no Update or LateUpdate of their own; each way
// a component that has them can arrive in such a tree must bring the walk back.
TEST(Engine, ATreeWalkedQuietIsVisitedAgainWhenAnUpdatingComponentArrives) {
    struct Case {
        const char* name;
        std::function<Counter*(GameObject& root, GameObject& leaf)> arrive;
    };
    // Each function brings a Counter into the quiet tree by another route and returns it, so the
    // loop below can apply the same checks to each route.
    const std::vector<Case> cases = {
        {"component added to a leaf", [](GameObject&, GameObject& leaf) { return leaf.AddComponent<Counter>(); }},
        {"child created under a leaf",
         [](GameObject&, GameObject& leaf) {
             return GameObject::Create("new", &leaf.transform())->AddComponent<Counter>();
         }},
        {"root moved under a leaf",
         [](GameObject&, GameObject& leaf) {
             auto other = GameObject::Create("other");
             auto* c = other->AddComponent<Counter>();
             other->SetParent(&leaf);
             return c;
         }},
        {"inactive child activated",
         [](GameObject& root, GameObject&) {
             GameObject* hidden = root.transform().Find("hidden")->gameObject().ref().get();
             hidden->SetActive(true);
             return hidden->GetComponent<Counter>();
         }},
        {"inactive parent activated",
         [](GameObject& root, GameObject&) {
             GameObject* box = root.transform().Find("box")->gameObject().ref().get();
             box->SetActive(true);
             return box->transform().Find("inner")->gameObject().GetComponent<Counter>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        auto root = GameObject::Create("root");
        auto mid = GameObject::Create("mid", &root->transform());
        auto leaf = GameObject::Create("leaf", &mid->transform());
        // A plain component has no Update of its own: the leaf has something to visit but nothing
        // to call.
        leaf->AddComponent<engine::Component>();
        auto hidden = GameObject::Create("hidden", &root->transform());
        hidden->AddComponent<Counter>();
        // Deactivated before the first frame, so its counter is still at zero when the case wakes
        // it.
        hidden->SetActive(false);
        auto box = GameObject::Create("box", &root->transform());
        GameObject::Create("inner", &box->transform())->AddComponent<Counter>();
        box->SetActive(false);
        t.Frames(3);  // walked, found quiet, passed by
        Counter* counter = c.arrive(*root, *leaf);
        ASSERT_NE(counter, nullptr);
        t.Frames(2);
        // Exactly 2: the first frame after arrival must already count, and neither frame may count
        // twice.
        EXPECT_EQ(counter->updates, 2);
        EXPECT_EQ(counter->lates, 2);
    }
}

TEST(Engine, AComponentAddedDuringTheWalkToATreeAlreadyWalkedIsCalledNextFrame) {
    TestEngine t;
    auto quiet = GameObject::Create("quiet");  // a root walked before the planter's
    GameObject::Create("leaf", &quiet->transform())->AddComponent<engine::Component>();
    auto planterObject = GameObject::Create("planter");
    auto* planter = planterObject->AddComponent<Planter>();
    t.Frames(3);
    // Set only after three frames, so the quiet tree has been passed by before anything is planted
    // in it.
    planter->target = quiet->ref();
    t.Frames(1);  // planted after the quiet tree's turn
    Counter* planted = planter->planted.get_if();
    ASSERT_NE(planted, nullptr);
    t.Frames(2);
    // The planting frame had already gone past this tree, so only the two later frames count. A
    // call in the planting frame would give 3.
    EXPECT_EQ(planted->updates, 2);
}
