// The director's lock, popup stack, queues and curtains, over fixture members and test resolvers
// for the ad gate, the payer flag and the assertions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/core/ScreenLock.h"
#include "modules/locator/DependencyCollector.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screenfw/director/Scene.h"
#include "support/TestEngine.h"

namespace {

namespace DR = OrvModule::DependencyResolver;
using OrvModule::SceneDirector::Scene;

struct Asserts : DR::IDebugger {
    std::vector<std::string> failed;
    void Assert(bool c) override { if (!c) failed.emplace_back(""); }
    void Assert(bool c, const std::string& m) override { if (!c) failed.push_back(m); }
    void AssertInspector(engine::Component*) override {}
    void Log(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string&) override {}
};

// Answers the gate from a script; an ad closes when the test says so.
struct Ads : DR::IAdManager {
    std::vector<bool> answers;  // consumed in order; empty answers no
    int asked = 0;
    std::vector<std::function<void(bool)>> open;
    bool IsPossibleToShowInterstitial(const std::string&, bool) override {
        bool a = static_cast<size_t>(asked) < answers.size() && answers[static_cast<size_t>(asked)];
        ++asked;
        return a;
    }
    void ShowInterstitial(const std::string&, bool, std::function<void(bool)> onClose) override {
        open.push_back(std::move(onClose));
    }
    int GetBannerHeightInPixel() override { return 0; }
    bool Running() override { return false; }
};

struct Payer : DR::ITillbox {
    bool rich = false;
    bool IsRich() override { return rich; }
};

// A screen member's handler that notes every director message it gets.
class Member : public engine::Component, public IHandlerBase {
  public:
    std::vector<std::string>* journal = nullptr;
    void DoDataExchange() override {}
    void Awake() override {
        for (const char* m : {"DoDataExchange", "OnEnterPopup", "OnDidEnterPopup", "OnWillLeavePopup",
                              "OnLeavePopup", "OnCurtainActive", "OnEscape"})
            RegisterMessage(m, [this, m](const engine::Value&) {
                if (journal) journal->push_back(gameObject().name() + ":" + m);
            });
    }
};

struct Director : ::testing::Test {
    floe_test::TestEngine t;
    std::shared_ptr<Asserts> asserts = std::make_shared<Asserts>();
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<Payer> payer = std::make_shared<Payer>();
    std::vector<std::string> journal;
    std::vector<engine::Ref<engine::GameObject>> owned;

    Director() {
        DR::DependencyResolverManager::SetDependency();
        DR::DependencyCollector::DebuggerResolver(asserts);
        DR::DependencyCollector::AdManagerResolver(ads);
        DR::DependencyCollector::TillboxResolver(payer);
        Scene::Reset();
        OrvModule::Core::ScreenLock::Unlock();
    }
    ~Director() override {
        Scene::Reset();
        OrvModule::Core::ScreenLock::Unlock();
        DR::DependencyResolverManager::SetDependency();
    }

    engine::GameObject* Member_(const std::string& name, bool handler = true, bool cam = true, bool curtain = true) {
        auto root = engine::GameObject::Create(name);
        if (handler) root->AddComponent<Member>()->journal = &journal;
        if (cam) {
            auto* c = engine::GameObject::Create("cam", root.get())->AddComponent<engine::Camera>();
            c->orthographicSize = 5;
        }
        if (curtain) {
            auto obj = engine::GameObject::Create("curtain", root.get());
            obj->AddComponent<engine::BoxCollider>();
            obj->SetActive(false);
        }
        owned.emplace_back(root.get());
        return root.get();
    }
    engine::GameObject* Popup(const std::string& name) {
        engine::GameObject* p = Member_(name);
        EXPECT_TRUE(Scene::RegistPopup(p));
        return p;
    }
    static bool Curtained(engine::GameObject* m) {
        for (auto& ch : m->children())
            if (ch->name() == "curtain") return ch->activeSelf();
        return false;
    }
    static engine::BoxCollider* CurtainBox(engine::GameObject* m) {
        for (auto& ch : m->children())
            if (ch->name() == "curtain") return ch->GetComponent<engine::BoxCollider>();
        return nullptr;
    }
    static int Depth(engine::GameObject* m) { return Scene::GetCamera(m)->depth; }
    bool Journaled(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
};

TEST_F(Director, NothingRegistered) {
    Scene::Lock(true, "");
    EXPECT_TRUE(Scene::IsLocked);
    EXPECT_TRUE(OrvModule::Core::ScreenLock::IsLock());
    Scene::Unlock();
    EXPECT_FALSE(Scene::IsLocked);
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock());
    EXPECT_FALSE(Scene::IsPopupOpen());
    EXPECT_FALSE(Scene::SendMessage<IHandlerBase>("OnOrientationChanged", {}, false));
    EXPECT_FALSE(Scene::ClosePopup("StorePopup"));
    EXPECT_TRUE(asserts->failed.empty() == false);  // "is not exist."
}

TEST_F(Director, UnregisteredPopupReportsAndOpensNothing) {
    bool called = false;
    EXPECT_FALSE(Scene::ShowPopup("StorePopup", {}, [&](const engine::Value&) { called = true; }));
    ASSERT_EQ(asserts->failed.size(), 1u);
    EXPECT_EQ(asserts->failed[0], "'StorePopup' popup not found.");
    Scene::QueuePopup("QuestRewardPopup");
    EXPECT_EQ(asserts->failed.back(), "'QuestRewardPopup' popup not found.");
    t.Frames(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Scene::IsPopupOpen());
    EXPECT_TRUE(Scene::_popupStack.empty());
}

TEST_F(Director, SecondPopupStacksAboveTheFirstAndClosingLiftsTheFirstsCurtain) {
    auto* scene = Member_("SceneA");
    Scene::currentScene = scene;
    auto* a = Popup("A");
    auto* b = Popup("B");
    Scene::popupBaseDepth = 3;
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Depth(a), 3);
    EXPECT_TRUE(Curtained(scene));
    EXPECT_FALSE(Curtained(a));
    EXPECT_TRUE(Journaled("A:OnEnterPopup"));
    EXPECT_TRUE(Journaled("A:OnDidEnterPopup"));
    ASSERT_TRUE(Scene::ShowPopup("B"));
    t.Frames(2);
    EXPECT_EQ(Depth(b), 4);
    EXPECT_TRUE(Curtained(a));
    EXPECT_TRUE(Scene::IsPopupOpen("A"));
    EXPECT_TRUE(Scene::ClosePopup("B"));
    t.Frames(2);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(Curtained(a));
    EXPECT_EQ(Scene::CurrentPopup(), a);
    EXPECT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    EXPECT_FALSE(Curtained(scene));
    EXPECT_FALSE(Scene::IsPopupOpen());
}

TEST_F(Director, QueuedPopupsFollowInOrderAfterEachCallback) {
    Popup("A");
    for (const char* n : {"Q1", "Q2", "Q3"}) Popup(n);
    std::vector<std::string> order;
    auto note = [&](const std::string& n) { return [&order, n](const engine::Value&) { order.push_back("closed " + n); }; };
    Scene::QueuePopup("A", {}, note("A"));  // an empty stack: opens at once
    EXPECT_EQ(Scene::CurrentPopup()->name(), "A");
    for (const char* n : {"Q1", "Q2", "Q3"}) Scene::QueuePopup(n, {}, note(n));
    t.Frames(2);
    for (const char* n : {"A", "Q1", "Q2", "Q3"}) {
        ASSERT_EQ(Scene::CurrentPopup()->name(), n);
        ASSERT_TRUE(Scene::ClosePopup(n));
        t.Frames(2);
        order.push_back(Scene::IsPopupOpen() ? "open " + Scene::CurrentPopup()->name() : "none");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"closed A", "open Q1", "closed Q1", "open Q2", "closed Q2", "open Q3",
                                               "closed Q3", "none"}));
}

TEST_F(Director, CloseIsRefusedWhileAShowOrACloseRunsAndForAnotherName) {
    Popup("A");
    Popup("B");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    Scene::PopupShowAnimationCount = 1;  // as while a show animation runs
    t.Frames(2);
    EXPECT_FALSE(Scene::ClosePopup("A"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Scene.ClosePopup : Another popup is showing."));
    Scene::PopupShowAnimationCount = 0;
    EXPECT_FALSE(Scene::ClosePopup("B"));  // not the top popup: nothing closes
    EXPECT_EQ(asserts->failed.back(), "'B' is not current popup. Current is A");
    EXPECT_EQ(Scene::CurrentPopup()->name(), "A");
    Scene::IsPopupClosing = true;
    EXPECT_FALSE(Scene::ClosePopup("A"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Scene.ClosePopup : Another popup is closing."));
    Scene::IsPopupClosing = false;
    EXPECT_TRUE(Scene::ClosePopup("A"));
}

TEST_F(Director, InterstitialGate) {
    auto* a = Popup("A");
    // Yes twice: the ad plays, the popup opens once it closes.
    ads->answers = {true, true};
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(ads->open.size(), 1u);
    ads->open[0](true);
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    // Yes, then no: the plain close still runs and calls back.
    ads->answers = {true, false};
    ads->asked = 0;
    bool closed = false;
    Scene::_popupStack.back().callback = [&](const engine::Value&) { closed = true; };
    ASSERT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    EXPECT_EQ(ads->asked, 2);
    EXPECT_EQ(ads->open.size(), 1u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(closed);
    // Yes, then no, on show: the popup opens all the same.
    ads->asked = 0;
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    // A payer is never asked.
    ASSERT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    payer->rich = true;
    ads->asked = 0;
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_EQ(ads->asked, 0);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(Director, LockCurtainsThePopupElseTheSceneAndActiveOverlays) {
    auto* scene = Member_("SceneA");
    auto* shown = Member_("OverlayA");
    auto* hidden = Member_("OverlayB");
    hidden->SetActive(false);
    Scene::currentScene = scene;
    Scene::_overlayCache = {{"OverlayA", shown}, {"OverlayB", hidden}};
    Scene::Lock("Buying...");
    EXPECT_TRUE(Curtained(scene));
    EXPECT_TRUE(Curtained(shown));
    EXPECT_FALSE(Curtained(hidden));
    EXPECT_EQ(OrvModule::Core::ScreenLock::Text(), "Buying...");
    Scene::Lock();
    Scene::Unlock();  // not counted
    EXPECT_FALSE(Scene::IsLocked);
    EXPECT_FALSE(Curtained(scene));
    EXPECT_FALSE(Curtained(shown));

    auto* a = Popup("A");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    Scene::Lock();
    EXPECT_TRUE(Curtained(a));
    Scene::Unlock();
    EXPECT_FALSE(Curtained(a));
    EXPECT_TRUE(Curtained(scene));  // still under the open popup
}

TEST_F(Director, CurtainCoversTheMembersCamera) {
    auto* plain = Member_("Plain");
    Scene::SetCurtain(plain, true);
    engine::Camera* cam = Scene::GetCamera(plain);
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.x, cam->aspect() * 5 * 2 * 1.2f);
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.y, 12.f);
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.z, 1.2f);

    for (auto origin : {engine::ToolkitCamera::OrthographicOrigin::Center,
                        engine::ToolkitCamera::OrthographicOrigin::BottomLeft}) {
        auto* kitMember = Member_("Kit");
        auto* kit = Scene::GetCamera(kitMember)->gameObject().AddComponent<engine::ToolkitCamera>();
        kit->orthographicOrigin = origin;
        Scene::SetCurtain(kitMember, true);
        engine::Rect e = kit->ScreenExtents();
        engine::BoxCollider* box = CurtainBox(kitMember);
        EXPECT_FLOAT_EQ(box->size.x, e.width * 1.2f);
        EXPECT_FLOAT_EQ(box->size.y, e.height * 1.2f);
        bool bottomLeft = origin == engine::ToolkitCamera::OrthographicOrigin::BottomLeft;
        EXPECT_FLOAT_EQ(box->center.x, bottomLeft ? e.width / 2 : 0);
        EXPECT_FLOAT_EQ(box->center.y, bottomLeft ? e.height / 2 : 0);
        EXPECT_TRUE(Curtained(kitMember));
    }
}

TEST_F(Director, MemberWithoutItsPartsIsReportedAndLeftAlone) {
    auto* noHandler = Member_("NoHandler", false);
    auto* noCam = Member_("NoCam", true, false);
    auto* noCurtain = Member_("NoCurtain", true, true, false);
    for (auto* m : {noHandler, noCam, noCurtain}) {
        asserts->failed.clear();
        Scene::SetCurtain(m, true);
        EXPECT_FALSE(asserts->failed.empty()) << m->name();
    }
    EXPECT_FALSE(Curtained(noHandler));
    EXPECT_FALSE(Curtained(noCam));
    EXPECT_EQ(Scene::GetCamera(noCam), nullptr);
}

TEST_F(Director, EscapeGoesToThePopupElseTheSceneElseWarns) {
    Scene::Escape();
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Escape : Does not response any scene or popup."));
    Scene::currentScene = Member_("SceneA");
    Scene::Escape();
    EXPECT_TRUE(Journaled("SceneA:OnEscape"));
    Popup("A");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    Scene::Escape();
    EXPECT_TRUE(Journaled("A:OnEscape"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SceneA:OnEscape"), 1);
}

}  // namespace
