/*
 * Stands in for the services the director asks for and builds small object trees that pass as its
 * screen members. The fixture hands the test resolvers to the collector, and tests then steer them
 * through shared pointers: queued ad answers, the payer flag and the list of failed assertions.
 * Member_ assembles a root with the parts a test wants and points its handler at the fixture's
 * journal, so the order in which messages reach different members can be read from one list.
 * Scene, the screen lock and the resolvers are shared state, so they are reset both before and
 * after a test.
 */
#pragma once
// The director's fixture: test resolvers for the assertions, the ad gate and the payer flag, and
// screen members (a handler that notes each message, a "cam" and a "curtain").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "modules/core/ScreenLock.h"
#include "modules/locator/DependencyCollector.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screenfw/director/Scene.h"
#include "support/TestEngine.h"

namespace director_test {

namespace DR = OrvModule::DependencyResolver;
using OrvModule::SceneDirector::Scene;

// Records failures instead of stopping the test. A failed assertion without text is stored as an
// empty string, so the size of the list still counts it.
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
        // The bounds check comes first, so asking past the end of the list is a no. With answers
        // {true, false} the calls give true, false, false, and asked ends at 3.
        bool a = static_cast<size_t>(asked) < answers.size() && answers[static_cast<size_t>(asked)];
        ++asked;
        return a;
    }
    void ShowInterstitial(const std::string&, bool, std::function<void(bool)> onClose) override {
        // The callback is kept and not run here, so a test can look at the state while the ad is
        // showing and then call open[i] with the result it wants.
        open.push_back(std::move(onClose));
    }
    int GetBannerHeightInPixel() override { return 0; }
    bool Running() override { return false; }
};

struct Payer : DR::ITillbox {
    bool rich = false;
    bool IsRich() override { return rich; }
};

// Notes every director message its member gets, as "member:message".
class Journaling : public engine::Component {
  public:
    // Set by Member_ only after AddComponent has returned, so the handler checks it for null when
    // a message arrives.
    std::vector<std::string>* journal = nullptr;
    engine::Value lastEnterParam;
    void Awake() override {
        for (const char* m : {"DoDataExchange", "OnEnterPopup", "OnDidEnterPopup", "OnWillLeavePopup", "OnLeavePopup",
                              "OnCurtainActive", "OnEscape", "OnEnterScene", "OnDidEnterScene", "OnWillLeaveScene",
                              "OnLeaveScene", "OnEnterUIOveray", "OnLeaveUIOveray"})
            RegisterMessage(m, [this, m](const engine::Value& v) {
                // rfind with position 0 is a starts-with test: OnEnterPopup, OnEnterScene and
                // OnEnterUIOveray store their parameter, while OnDidEnterPopup and OnDidEnterScene
                // leave the stored one alone.
                if (std::string(m).rfind("OnEnter", 0) == 0) lastEnterParam = v;
                if (journal) journal->push_back(gameObject().name() + ":" + m);
            });
    }
};
// A member of any root: the lock, popups and curtains need only a handler.
class Member : public Journaling, public IHandlerBase {
  public:
    void DoDataExchange() override {}
};
class SceneMember : public Journaling, public OrvModule::SceneDirector::IGameScene {
  public:
    void DoDataExchange() override {}
    void OnEnterScene(const engine::Value&) override {}
    void OnLeaveScene() override {}
};
class PopupMember : public Journaling, public OrvModule::SceneDirector::IPopupWnd {
  public:
    void DoDataExchange() override {}
    void OnEnterPopup(const engine::Value&) override {}
    void OnLeavePopup() override {}
};
class OverlayMember : public Journaling, public OrvModule::SceneDirector::IUIOverlay {
  public:
    void DoDataExchange() override {}
    void OnEnterUIOveray(const engine::Value&) override {}
    void OnLeaveUIOveray() override {}
};

struct Director : ::testing::Test {
    // Declared first, so the engine exists before the other fields and is destroyed after them,
    // the object references in owned included.
    floe_test::TestEngine t;
    std::shared_ptr<Asserts> asserts = std::make_shared<Asserts>();
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<Payer> payer = std::make_shared<Payer>();
    std::vector<std::string> journal;
    std::vector<engine::Ref<engine::GameObject>> owned;

    Director() {
        // SetDependency has to run before the three resolvers are put in; the same call in the
        // destructor is what takes the test's resolvers out again.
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

    // The flags leave out single parts, to build members that lack a handler, a camera or a
    // curtain. Handler must derive from Journaling, or have a journal field of the same type,
    // because the pointer is set right after creation.
    template <typename Handler = Member>
    engine::GameObject* Member_(const std::string& name, bool handler = true, bool cam = true, bool curtain = true) {
        auto root = engine::GameObject::Create(name);
        if (handler) root->AddComponent<Handler>()->journal = &journal;
        if (cam) {
            auto* c = engine::GameObject::Create("cam", root.get())->AddComponent<engine::Camera>();
            c->orthographicSize = 5;
        }
        if (curtain) {
            auto obj = engine::GameObject::Create("curtain", root.get());
            obj->AddComponent<engine::BoxCollider>();
            // A curtain starts switched off, so Curtained answers false until something activates
            // it.
            obj->SetActive(false);
        }
        owned.emplace_back(root.get());
        return root.get();
    }
    engine::GameObject* Popup(const std::string& name) {
        engine::GameObject* p = Member_(name);
        // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(Scene::RegistPopup(p));
        return p;
    }
    // Looks at direct children only. A member without a curtain gives the same false as one whose
    // curtain is off; CurtainBox tells the two apart by its null.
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
    // The camera is dereferenced unchecked, so the member needs one that Scene::GetCamera can
    // find.
    static int Depth(engine::GameObject* m) { return Scene::GetCamera(m)->depth; }
    bool Journaled(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
};

}  // namespace director_test
