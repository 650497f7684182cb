/*
 * Builds a small scene that drives the page, overlay and popup managers from the first screen to
 * quitting. Register names the component types used by the UI templates and hands Build to the
 * engine; Build then loads the templates, instantiates them under one parent per kind of screen
 * and adds a starter that enters the page. From there control runs through callbacks: entering the
 * page shows the overlay, its button opens popup A, and A's button opens B. Types must be
 * registered before templates using them are built, and a parent must be filled before it wakes.
 */
#include "screenfw/demo/UiDemo.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplates.h"
#include "screenfw/DefaultAnimation.h"
#include "screenfw/OverlayHandler.h"
#include "screenfw/OverlayManager.h"
#include "screenfw/OverlayParent.h"
#include "screenfw/PageHandler.h"
#include "screenfw/PageManager.h"
#include "screenfw/PageParent.h"
#include "screenfw/PopupHandler.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screenfw/SlideAnimation.h"

namespace UiDemo {
namespace {

using engine::GameObject;
using engine::UiTemplates;

// The button of that name under the screen, wired to the action.
void OnClick(engine::Component& screen, std::string_view button, std::function<void()> action) {
    // An unknown name and an object without a Button both leave b null, so either case is logged
    // with the screen's name and the rest of the screen goes on working.
    engine::Transform* t = screen.transform().FindDeep(button);
    auto* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::Error("UiDemo: no button " + std::string(button) + " under " + screen.gameObject().name());
        return;
    }
    b->onClick.AddListener(std::move(action));
}

// ---- handlers: the templates hold the layout, these the behaviour ----

class DemoPage : public PageHandler {
  public:
    void Awake() override {
        OnClick(*this, "OpenA", [] { PopupManager::Show("DemoPopupA"); });
    }
    // The overlay is tied to the page's stay: it is asked for before the page has entered and
    // closed after the page has left, so it remains up during both transitions.
    void OnWillEnter(const engine::Value&) override { OverlayManager::Show("DemoOverlay"); }
    void OnDidLeave() override { OverlayManager::Close("DemoOverlay"); }
    // The page lies at the bottom of this demo, so escape here ends the program, while the popups
    // answer escape by closing.
    void OnEscape() override { engine::Engine::Get().RequestQuit(); }
    std::string TypeName() const override { return "DemoPage"; }
};

class DemoOverlay : public OverlayHandler {
  public:
    std::string TypeName() const override { return "DemoOverlay"; }
};

class DemoPopupA : public PopupHandler {
  public:
    void Awake() override {
        OnClick(*this, "OpenB", [] { PopupManager::Show("DemoPopupB"); });
        // The value passed to Close tells how the popup ended: "ok" from this button, "back" from
        // escape.
        OnClick(*this, "Close", [] { PopupManager::Close(engine::Value("ok")); });
    }
    void OnEscape() override { PopupManager::Close(engine::Value("back")); }
    std::string TypeName() const override { return "DemoPopupA"; }
};

class DemoPopupB : public PopupHandler {
  public:
    void OnEscape() override { PopupManager::Close(engine::Value("back")); }
    std::string TypeName() const override { return "DemoPopupB"; }
};

// Enters the page in the first frame, once every screen has registered.
class DemoStart : public engine::Component {
  public:
    void Start() override { PageManager::Change("DemoPage"); }
    std::string TypeName() const override { return "DemoStart"; }
};

// Ties a type name used in templates to a component class that reads no members. The owner may be
// null, and then nothing is added.
template <typename T>
void Handler(const char* type) {
    UiTemplates::RegisterComponentType(type, [](GameObject* owner, UiTemplates::Members&) {
        if (owner) owner->AddComponent<T>();
    });
}

void RegisterTypes() {
    Handler<DemoPage>("DemoPage");
    Handler<DemoOverlay>("DemoOverlay");
    Handler<DemoPopupA>("DemoPopupA");
    Handler<DemoPopupB>("DemoPopupB");
    UiTemplates::RegisterComponentType("DefaultAnimation", [](GameObject* owner, UiTemplates::Members& m) {
        // These are the starting values handed to the member reader. The members are read even
        // when there is no owner; only the copy into the component is skipped.
        float alpha = 0.75f, curtainDuration = 0.12f, duration = 0.25f;
        m.Float("curtainAlpha", alpha);
        m.Float("curtainDuration", curtainDuration);
        m.Float("duration", duration);
        DefaultAnimation* a = owner ? owner->AddComponent<DefaultAnimation>() : nullptr;
        if (a) {
            a->_inCurtainAlpha = alpha;
            a->_inCurtainDuration = curtainDuration;
            a->_inDuration = duration;
        }
        // The path callbacks hold a checked reference instead of the raw pointer, so they do
        // nothing if the component was never added or is gone when they run.
        engine::Ref<DefaultAnimation> self(a);
        m.Path("curtain", [self](GameObject* o) {
            if (auto* s = self.get_if()) s->_curtain = o->GetComponent<engine::Image>();
        });
        m.Path("root", [self](GameObject* o) {
            if (auto* s = self.get_if()) s->_root = o->GetComponent<engine::RectTransform>();
        });
    });
    UiTemplates::RegisterComponentType("SlideAnimation", [](GameObject* owner, UiTemplates::Members& m) {
        using D = SlideAnimation::DIRECTION;
        D in = D::RANDOM, out = D::RANDOM;
        float inDuration = 0.5f, outDuration = 0.5f;
        // The spellings a template may use for a direction, shared by the way in and the way out.
        const std::initializer_list<std::pair<const char*, D>> names = {
            {"RANDOM", D::RANDOM}, {"LEFT", D::LEFT}, {"RIGHT", D::RIGHT}, {"UP", D::UP}, {"DOWN", D::DOWN}};
        m.Enum("inDirection", in, names);
        m.Enum("outDirection", out, names);
        m.Float("inDuration", inDuration);
        m.Float("outDuration", outDuration);
        SlideAnimation* a = owner ? owner->AddComponent<SlideAnimation>() : nullptr;
        if (a) {
            a->_inDirection = in;
            a->_outDirection = out;
            a->_inDuration = inDuration;
            a->_outDuration = outDuration;
        }
        engine::Ref<SlideAnimation> self(a);
        m.Path("root", [self](GameObject* o) {
            if (auto* s = self.get_if()) s->_root = o->GetComponent<engine::RectTransform>();
        });
    });
}

// A hidden parent holding the named templates; the parent registers its screens as it wakes.
template <typename Parent>
void Screens(const char* parentName, std::initializer_list<const char*> templates) {
    auto parent = GameObject::Create(parentName);
    // The parent stays inactive while it is filled, so neither it nor its screens wake early.
    // Waking it before the loop has run would make it register an incomplete set.
    parent->SetActive(false);
    // A template that cannot be instantiated is logged and skipped; the remaining names are still
    // tried.
    for (const char* name : templates)
        if (!engine::Templates::Instantiate(name, &parent->transform()))
            engine::Log::Error(std::string("UiDemo: no template ") + name + " (assets/ui/" + name + ".json)");
    parent->AddComponent<Parent>();
    parent->SetActive(true);
}

void Build(engine::Scene&) {
    auto camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    // This is half the view's height: 12.8 units stand for the 1280 design pixels, which gives 100
    // pixels per unit.
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = engine::Color::black;
    // Names already known are not loaded again, so a second build of the scene reuses them.
    for (const char* name : {"DemoPage", "DemoOverlay", "DemoPopupA", "DemoPopupB"})
        if (!engine::Templates::Has(name)) UiTemplates::Load(name);
    Screens<PageParent>("Pages", {"DemoPage"});
    Screens<OverlayParent>("Overlays", {"DemoOverlay"});
    Screens<PopupParent>("Popups", {"DemoPopupA", "DemoPopupB"});
    GameObject::Create("UiDemo")->AddComponent<DemoStart>();
}

}  // namespace

void Register() {
    // The flag limits the component types to one registration, while the scene itself is
    // registered on every call.
    static bool typesRegistered = false;
    if (!typesRegistered) RegisterTypes();
    typesRegistered = true;
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace UiDemo
