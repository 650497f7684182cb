/*
 * Tests the life of game objects and their components: hook order, activation, destruction,
 * lookup, messages, transforms and survival across scene loads. Recorder components append
 * "name:hook" entries to a journal, which the tests drain between steps to see what each step
 * caused. Activation hooks run inside the call that triggers them, while Start and the updates
 * wait for a frame and Destroy takes effect at its end. Handles stay usable after that and read as
 * none.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include "engine/core/Value.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Ref;
using floe_test::Recorder;
using floe_test::TestEngine;
using Journal = std::vector<std::string>;

namespace {

// Empties the journal while returning it, so the next check sees only entries written since this
// one.
Journal Drain(Journal& j) {
    Journal out;
    out.swap(j);
    return out;
}

TEST(GameObject, LifecycleOfAnActiveObject) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(Drain(j), (Journal{"a:Awake", "a:OnEnable"}));  // inside AddComponent
    t.Frames(1);
    EXPECT_EQ(Drain(j), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Drain(j), (Journal{"a:OnDisable"}));
    // An inactive object gets no hooks from a frame.
    t.Frames(1);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    EXPECT_EQ(Drain(j), (Journal{"a:OnEnable"}));  // Awake and Start run once only
    GameObject::Destroy(go);
    EXPECT_TRUE(go);  // deferred to the end of the frame
    t.Frames(1);
    // A doomed object still gets its full last frame of updates, then OnDisable before OnDestroy.
    EXPECT_EQ(Drain(j), (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(go);
    EXPECT_TRUE(go == nullptr);
    // Testing a dead handle is allowed, but reaching through it throws.
    EXPECT_THROW(go->name(), engine::DeadObject);
}

TEST(GameObject, InactiveParentDefersAwakeUntilFirstActivation) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto parent = GameObject::Create("p");
    // Must come before the Recorder is added; under an active parent Awake would run inside
    // AddComponent.
    parent->SetActive(false);
    auto child = GameObject::Create("c", parent.get());
    child->AddComponent<Recorder>(&j, "c");
    t.Frames(2);
    EXPECT_TRUE(j.empty());
    // The child's own flag stays true; its effective state also depends on its parents.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Drain(j), (Journal{"c:Awake", "c:OnEnable"}));
    t.Frames(1);
    EXPECT_EQ(Drain(j), (Journal{"c:Start", "c:Update", "c:LateUpdate"}));
}

TEST(GameObject, DisabledComponentGetsAwakeButNoEnableOrUpdate) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto go = GameObject::Create("a");
    // The object is inactive while the component is added, which leaves time to disable it before
    // Awake and OnEnable could run.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&j, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(Drain(j), (Journal{"a:Awake"}));
    // Start was held back as well: it comes in the first frame in which the component is enabled,
    // before its first Update.
    r->SetEnabled(true);
    t.Frames(1);
    EXPECT_EQ(Drain(j), (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(GameObject, UpdateVisitsDepthFirstInHierarchyAndComponentOrder) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b", a.get());
    auto c = GameObject::Create("c");
    a->AddComponent<Recorder>(&j, "a1");
    a->AddComponent<Recorder>(&j, "a2");
    c->AddComponent<Recorder>(&j, "c");
    // Added last but expected before c, because the walk finishes a's subtree before going to the
    // next root.
    b->AddComponent<Recorder>(&j, "b");
    t.Frames(1);
    // The journal also holds Awake, OnEnable, Start and LateUpdate entries, so the Update calls
    // are picked out first.
    Journal updates;
    for (auto& e : j)
        if (e.ends_with(":Update")) updates.push_back(e);
    EXPECT_EQ(updates, (Journal{"a1:Update", "a2:Update", "b:Update", "c:Update"}));
}

TEST(GameObject, DestroyedChildAndComponentsReadAsNone) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c", parent.get());
    // Kept as a Ref, not a raw pointer, so it can still be tested after the component is destroyed
    // with its parent.
    Ref<Recorder> rec = child->AddComponent<Recorder>(&j, "c");
    GameObject::Destroy(parent);
    t.Frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rec);
    GameObject::Destroy(parent);  // a dead handle is ignored
    t.Frames(1);
}

TEST(GameObject, RemovingOneComponentKeepsTheObject) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto go = GameObject::Create("a");
    Ref<Recorder> r = go->AddComponent<Recorder>(&j, "a");
    // Given a component, Destroy removes just that one, also at the end of the frame.
    GameObject::Destroy(r.get());
    t.Frames(1);
    EXPECT_FALSE(r);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

struct Base : engine::Component {};
struct Derived : Base {};

TEST(GameObject, ComponentLookupByExactTypeAndIsA) {
    TestEngine t;
    auto go = GameObject::Create("a");
    auto* d = go->AddComponent<Derived>();
    auto* b = go->AddComponent<Base>();
    EXPECT_EQ(go->GetComponent<Base>(), d);  // first in component order that is a Base
    // The exact lookup skips the Derived, although it comes first and is a Base.
    EXPECT_EQ(go->GetComponentExact<Base>(), b);
    EXPECT_EQ(go->GetComponents<Base>().size(), 2u);
    auto child = GameObject::Create("c", go.get());
    auto* inactive = child->AddComponent<Derived>();
    child->SetActive(false);
    // The flag decides whether inactive objects are searched: without it the child's component is
    // left out.
    EXPECT_EQ(go->GetComponentsInChildren<Derived>(false), (std::vector<Derived*>{d}));
    EXPECT_EQ(go->GetComponentsInChildren<Derived>(true), (std::vector<Derived*>{d, inactive}));
}

TEST(GameObject, InstanceIdsAreUniqueAndNeverReused) {
    TestEngine t;
    auto a = GameObject::Create("a");
    int64_t first = a->GetInstanceID();
    GameObject::Destroy(a);
    t.Frames(1);
    auto b = GameObject::Create("b");
    // Compared after the first object is really gone, so its number could have been handed out
    // again; ids must keep growing.
    EXPECT_GT(b->GetInstanceID(), first);
}

// Messages reach a component through handlers it registers, here in Awake, so it must have been
// awake once. "?" marks a payload that is not a string.
struct Listener : engine::Component {
    std::vector<std::string> got;
    void Awake() override {
        RegisterMessage("OnEnterPopup",
                        [this](const engine::Value& v) { got.push_back(v.AsString().value_or("?")); });
    }
};

TEST(GameObject, SendMessageReachesRegisteredComponentsOnly) {
    TestEngine t;
    auto go = GameObject::Create("a");
    auto* l1 = go->AddComponent<Listener>();
    // Has no handler for the message and must not get in the way of the two listeners around it.
    go->AddComponent<Base>();
    auto* l2 = go->AddComponent<Listener>();
    EXPECT_TRUE(go->SendMessage("OnEnterPopup", engine::Value("x")));
    EXPECT_EQ(l1->got, std::vector<std::string>{"x"});
    EXPECT_EQ(l2->got, std::vector<std::string>{"x"});
    // The last argument says whether a message without a receiver is an error. The result is false
    // either way, but only the second call logs.
    EXPECT_FALSE(go->SendMessage("Nobody", engine::Value(), false));
    EXPECT_TRUE(t.log.Messages(engine::LogType::Error).empty());
    EXPECT_FALSE(go->SendMessage("Nobody", engine::Value(), true));
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 1u);
}

struct Thrower : engine::Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows the component is still called in the next
        // frame.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(GameObject, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    TestEngine t;
    auto a = GameObject::Create("a");
    auto* thrower = a->AddComponent<Thrower>();
    auto b = GameObject::Create("b");
    b->AddComponent<Recorder>(&j, "b");
    // Two frames give two throws and two logged exceptions, and b is updated both times although
    // it comes after the thrower.
    t.Frames(2);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:Update"), 2);
    EXPECT_EQ(t.log.Count(engine::LogType::Exception), 2u);
    EXPECT_TRUE(t.log.ContainsSubstring("Update: boom"));
}

TEST(GameObject, SetParentKeepsWorldPlacementOrLocalValues) {
    TestEngine t;
    auto parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale(2.f);
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto kept = GameObject::Create("k");
    kept->transform().SetLocalPosition({1, 2, 3});
    // With true the local values are recomputed to keep the world placement: under a parent scaled
    // by 2, a world scale of 1 needs a local scale of 0.5.
    kept->transform().SetParent(&parent->transform(), true);
    engine::Vector3 w = kept->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(w.z, 3, 1e-5);
    EXPECT_NEAR(kept->transform().lossyScale().x, 1, 1e-5);
    auto local = GameObject::Create("l");
    local->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the parent acts on them: (1, 0, 0) scaled by 2 is (2,
    // 0, 0), turned by 90 degrees (0, 2, 0), moved (10, 2, 0).
    local->transform().SetParent(&parent->transform(), false);
    w = local->transform().position();  // rotated 90 degrees, scaled 2, moved 10
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_EQ(parent->transform().Find("l"), &local->transform());
    EXPECT_EQ(local->transform().Path(), "p/l");
}

TEST(GameObject, ObjectsKeptAcrossSceneLoadsSurviveReplacement) {
    TestEngine t;
    engine::Engine::RegisterScene("Empty", [](engine::Scene&) {});
    engine::Engine::RegisterScene("WithOne", [](engine::Scene&) { GameObject::Create("made"); });
    auto kept = GameObject::Create("kept");
    // Must be called before the load, which replaces the objects of the active scene.
    t.engine.DontDestroyOnLoad(kept.get());
    auto dropped = GameObject::Create("dropped");
    // Takes effect within the call: the checks below run without a frame in between, unlike those
    // for the asynchronous load.
    t.engine.LoadScene("WithOne");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(t.engine.Find("made"), nullptr);
    t.engine.LoadScene("Empty");
    EXPECT_EQ(t.engine.Find("made"), nullptr);
    EXPECT_TRUE(kept);
}

}  // namespace
