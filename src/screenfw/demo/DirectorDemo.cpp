/*
 * Builds the demo's object trees in code and logs what the director does with them. Register hands
 * Build to the engine; Build makes the game scenes first, because the toolkit camera of the first
 * one supplies the settings the later members inherit, then the popup, the overlay and, last, the
 * driver. At run time DemoDriver calls the director, the director's messages reach the members
 * through the handlers DemoMember registers, and Write sends each resulting JSON line to the
 * shared sink or to standard output.
 */
#include "screenfw/demo/DirectorDemo.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/ValueJson.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/SlicedSprite.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screenfw/director/GUISceneSpotlight.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/director/PopupAnimation.h"
#include "screenfw/director/Scene.h"
#include "screenfw/widgets/BannerAnchor.h"
#include "screenfw/widgets/InputManager.h"
#include "screenfw/widgets/OrientationObserver.h"
#include "screenfw/widgets/SafeArea.h"
#include "screenfw/widgets/WidgetTemplates.h"

namespace DirectorDemo {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Value;
using OrvModule::SceneDirector::Scene;
namespace SD = OrvModule::SceneDirector;

constexpr const char* kLayer = "UI";
// The world size the scenes' layout needs: the portrait view (640 x 960 at 100 px a unit) and
// room for the overlay's top and bottom bars.
constexpr engine::Vector2 kPortraitView{6.4f, 9.6f + 1.7f};

// The sink is a function-local static, built on first use. SetLineSink assigns through the
// returned reference and Write tests it, so a change takes effect from the next line on.
LineSink& Sink() {
    static LineSink sink;
    return sink;
}

// ordered_json keeps keys in the order they were added, so lines begin with frame, member and
// message. A sink gets the text without a newline, and standard output then gets nothing.
void Write(const nlohmann::ordered_json& line) {
    const std::string text = line.dump();
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

const char* OrientationName(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait: return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case engine::ScreenOrientation::AutoRotation: return "AutoRotation";
        default: return "Unknown";
    }
}

GameObject* DirectChild(GameObject& o, const std::string& name) {
    engine::Transform* child = o.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

// ---- the members' handlers: each writes a line per director message ----

class DemoMember : public engine::Component {
  public:
    // One loop hooks every director message to Receive. Each closure keeps its own copy of the
    // name, since the loop's string is gone by the time a message arrives. Receive is virtual and
    // looked up at that later time, so DemoScene's override is reached although the registration
    // happens in the base constructor. The spelling "UIOveray" matches the methods DemoOverlay
    // overrides; a name spelled differently from the message would not be logged.
    DemoMember() {
        for (const char* m : {"DoDataExchange", "OnEnterScene", "OnDidEnterScene", "OnWillLeaveScene",
                              "OnLeaveScene", "OnEnterPopup", "OnDidEnterPopup", "OnWillLeavePopup",
                              "OnLeavePopup", "OnEnterUIOveray", "OnLeaveUIOveray", "OnCurtainActive", "OnEscape",
                              "OnOrientationChanged"}) {
            std::string name = m;
            RegisterMessage(name, [this, name](const Value& arg) { Receive(name, arg); });
        }
    }

  protected:
    // The line for one message; the members' own reactions follow it.
    virtual void Receive(const std::string& message, const Value& arg) {
        nlohmann::ordered_json line = Line(message);
        if (message == "OnOrientationChanged") {
            // An argument that holds no integer is read as orientation 0.
            line["orientation"] = OrientationName(static_cast<engine::ScreenOrientation>(arg.AsInt().value_or(0)));
            engine::Camera* main = engine::Camera::main();
            auto* kit = main ? main->GetComponent<engine::ToolkitCamera>() : nullptr;
            // Without a main camera, or with one that has no toolkit camera, the native size is
            // logged as [0,0] so the key is still present.
            engine::Vector2 native = kit ? kit->NativeResolution() : engine::Vector2{0, 0};
            line["native"] = {static_cast<int>(native.x), static_cast<int>(native.y)};
        }
        Write(line);
    }

    // Depth is read from the member's own camera at the moment of the message, so the line shows
    // the current value and not the one Member was given. A member without a camera logs 0.
    nlohmann::ordered_json Line(const std::string& message) const {
        nlohmann::ordered_json line;
        line["frame"] = engine::Time::frameCount();
        line["member"] = gameObject().name();
        line["message"] = message;
        GameObject* cam = DirectChild(gameObject(), "cam");
        auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
        line["depth"] = camera ? camera->depth : 0;
        return line;
    }
};

class DemoScene : public DemoMember, public SD::IGameScene {
  public:
    // Scene B shows a loading block for a second once it has entered.
    bool loadingBlock = false;

    // These overrides do nothing; the logging and the scene's reactions go through the messages
    // registered in DemoMember.
    void DoDataExchange() override {}
    void OnEnterScene(const Value&) override {}
    void OnLeaveScene() override {}
    std::string TypeName() const override { return "DemoScene"; }

  protected:
    void Receive(const std::string& message, const Value& arg) override {
        DemoMember::Receive(message, arg);
        // Fitting on entry as well gives the scene its scale without waiting for an orientation
        // change.
        if (message == "OnEnterScene" || message == "OnOrientationChanged") FitContent();
        if (message == "OnDidEnterScene" && loadingBlock) StartRoutine(ShowLoading());
    }

  private:
    // The layout is made for a portrait view; a landscape one shrinks it to fit its height.
    void FitContent() {
        GameObject* content = DirectChild(gameObject(), "content");
        GameObject* cam = DirectChild(gameObject(), "cam");
        auto* kit = cam ? cam->GetComponent<engine::ToolkitCamera>() : nullptr;
        if (!content || !kit) return;
        engine::Rect view = kit->ScreenExtents();
        // An empty view would scale the content to zero or below, so the old scale is kept.
        if (view.width <= 0 || view.height <= 0) return;
        // The smallest ratio wins, so the layout fits both ways, and the 1 stops it from growing
        // past its designed size. For example, a view 6.4 wide and 4.27 high gives 1 for the width
        // and 4.27 / 11.3, about 0.38, for the height, so the content is drawn at 0.38.
        content->transform().SetLocalScale(std::min({1.f, view.width / kPortraitView.x, view.height / kPortraitView.y}));
    }

    engine::Routine ShowLoading() {
        GameObject* cam = DirectChild(gameObject(), "cam");
        auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
        // The block is made on first use and kept for later entries; if it has been destroyed
        // meanwhile, the Ref is empty and a new one is made.
        if (!block_) block_ = engine::Templates::Instantiate("widgets/MessageBlock");
        auto* b = block_ ? block_->GetComponent<SD::MessageBlock>() : nullptr;
        if (!b || !camera) co_return;
        b->Text("Loading...");
        b->Show(camera);
        co_await engine::WaitSeconds(1);
        // The block may have been destroyed during the wait, so it is looked up again through the
        // Ref instead of using b.
        if (auto* still = block_ ? block_->GetComponent<SD::MessageBlock>() : nullptr) still->Hide();
    }
    Ref<GameObject> block_;
};

class DemoPopup : public DemoMember, public SD::IPopupWnd {
  public:
    void DoDataExchange() override {}
    void OnEnterPopup(const Value&) override {}
    void OnLeavePopup() override {}
    std::string TypeName() const override { return "DemoPopup"; }
};

class DemoOverlay : public DemoMember, public SD::IUIOverlay {
  public:
    void DoDataExchange() override {}
    void OnEnterUIOveray(const Value&) override {}
    void OnLeaveUIOveray() override {}
    std::string TypeName() const override { return "DemoOverlay"; }
};

// ---- the timeline ----

class DemoDriver : public engine::Component {
  public:
    void Start() override { StartRoutine(Play()); }
    std::string TypeName() const override { return "DemoDriver"; }

  private:
    // The waits are relative, so changing one moves every later step. The sums also appear in
    // captions that must be kept in step: the popup closes at 2 + 1.5 = 3.5 s, and the return to
    // scene A comes at 3.5 + 0.5 + 3 = 7 s.
    static engine::Routine Play() {
        Scene::ChangeTo("DemoSceneA");
        Scene::ShowOverlay("DemoOverlay");
        co_await engine::WaitSeconds(2);
        // The line is put together by hand because this callback belongs to the driver and has no
        // member to call Line on; it therefore carries no depth.
        Scene::ShowPopup("DemoPopup", {}, [](const Value& result) {
            nlohmann::ordered_json line;
            line["frame"] = engine::Time::frameCount();
            line["member"] = "DemoPopup";
            line["message"] = "closed";
            line["result"] = engine::ValueToJson(result);
            Write(line);
        });
        co_await engine::WaitSeconds(1.5);
        Scene::ClosePopup("DemoPopup", Value("ok"));
        co_await engine::WaitSeconds(0.5);
        // The transition is named before the change it is meant for, and "Fade" replaces it before
        // Back.
        Scene::TransitionName("StarSpotlight");
        Scene::ChangeTo("DemoSceneB");
        co_await engine::WaitSeconds(3);
        Scene::TransitionName("Fade");
        Scene::Back();
    }
};

// ---- building ----

engine::TextMesh* Caption(GameObject& parent, const std::string& text, float size, engine::Vector3 at, int order) {
    auto go = GameObject::Create("Caption", &parent);
    go->transform().SetLocalPosition(at);
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = text;
    t->fontSize = size;
    t->sortingLayerName = kLayer;
    t->sortingOrder = order;
    return t;
}

// A plain panel of one colour (the placeholder panel sprite carries a label that would show
// through the texts laid over it), with a darker rim.
void Panel(GameObject& parent, const std::string& name, engine::Vector2 px, engine::Vector3 at, engine::Color color,
           int order) {
    auto go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(at);
    // Builds one centred layer of the panel. It captures go by reference, which is sound because
    // it is only called before this function returns.
    auto layer = [&go](const char* part, engine::Vector2 size, engine::Color c, int o, float z) {
        auto obj = GameObject::Create(part, go.get());
        obj->transform().SetLocalPosition({0, 0, z});
        auto* s = obj->AddComponent<engine::SlicedSprite>();
        s->sortingLayerName = kLayer;
        s->sortingOrder = o;
        s->SetSprite("widget_white");
        s->SetAnchor(engine::SpriteAnchor::MiddleCenter);
        s->SetDimensions(size);
        s->SetColor(c);
    };
    // The rim's colour is the face's at 55 percent, with its alpha set to 1 whatever the face's
    // is.
    layer("rim", px, {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1}, order, 0);
    // Taking 12 px off each dimension leaves a rim 6 px wide on every side; a 560 px panel gets a
    // 548 px face. Both layers share one sorting order, so the face is also set slightly nearer
    // the camera, which stands at z -10.
    layer("face", {px.x - 12, px.y - 12}, color, order, -0.001f);
}

// A member at x with its handler, its camera (portrait toolkit view centred on it, settings from
// `settings` when given) and its curtain. The member stays inactive until its root wakes.
template <typename Handler>
GameObject* Member(GameObject& root, const std::string& name, float x, int depth, bool isMain,
                   engine::ToolkitCamera* settings, engine::Color background) {
    auto m = GameObject::Create(name, &root);
    // Switched off before any component is added, so that none of them wakes until the builder has
    // finished the member and activates it.
    m->SetActive(false);
    m->transform().SetLocalPosition({x, 0, 0});
    m->AddComponent<Handler>();
    auto cam = GameObject::Create("cam", m.get());
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->depth = depth;
    camera->isMain = isMain;
    camera->backgroundColor = background;
    // The spotlight transition draws through its own camera on its own layer.
    camera->cullingMask = ~(1u << SD::GUISceneSpotlight::kTransitionLayer);
    auto* kit = cam->AddComponent<engine::ToolkitCamera>();
    // The first member has no settings to inherit and carries the FitWidth choice itself. The
    // others refer to its camera, so this one place decides how they all scale.
    if (settings) kit->inheritSettings = Ref<engine::ToolkitCamera>(settings);
    else kit->resolutionOverride.autoScaleMode = engine::ToolkitCamera::AutoScaleMode::FitWidth;
    kit->UpdateCameraMatrices();
    auto curtain = GameObject::Create("curtain", m.get());
    curtain->AddComponent<engine::BoxCollider>();
    // The curtain has its own inactive state, so activating the member does not turn on the
    // collider.
    curtain->SetActive(false);
    return m.get();
}

engine::ToolkitCamera* KitOf(GameObject* member) {
    GameObject* cam = DirectChild(*member, "cam");
    return cam ? cam->GetComponent<engine::ToolkitCamera>() : nullptr;
}

// Besides building both scenes, this passes scene A's toolkit camera out through settings, which
// is why it has to run before BuildPopups and BuildOverlays.
void BuildGameScenes(engine::ToolkitCamera** settings) {
    auto root = GameObject::Create(Scene::kGameSceneName);
    GameObject* a = Member<DemoScene>(*root, "DemoSceneA", 0, 0, true, nullptr, {0.12f, 0.13f, 0.2f, 1});
    *settings = KitOf(a);
    WidgetTemplates::PlaceShowcase(&GameObject::Create("content", a)->transform(), "Scene A");

    // At x 100 the scene lies far outside A's view, which is only a few units wide, so neither
    // camera draws the other's content.
    GameObject* b = Member<DemoScene>(*root, "DemoSceneB", 100, 0, true, *settings, {0.16f, 0.1f, 0.18f, 1});
    b->GetComponent<DemoScene>()->loadingBlock = true;
    GameObject* bContent = GameObject::Create("content", b).get();
    Caption(*bContent, "Scene B", 0.7f, {0, 4.1f, 0}, 3);
    Panel(*bContent, "Board", {560, 560}, {0, 0.4f, 0}, {0.23f, 0.27f, 0.42f, 1}, 0);
    const char* pieces[] = {"block_r", "block_g", "block_b", "block_y"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The shift of two per row keeps equal blocks apart: row 0 reads r, g, b, y, row 1
            // reads b, y, r, g, and row 2 repeats row 0. The object's name is also used as the
            // sprite name below, so renaming a piece changes its picture.
            auto piece = GameObject::Create(pieces[(x + 2 * y) % 4], bContent);
            // A step of 1.2 puts the columns at -1.8 to 1.8 and the rows at 2.2 down to -1.4,
            // which centres the grid on the board at {0, 0.4}. The z of -0.01 keeps the pieces in
            // front of the board's face at -0.001.
            piece->transform().SetLocalPosition({-1.8f + 1.2f * x, 2.2f - 1.2f * y, -0.01f});
            auto* s = piece->AddComponent<engine::ToolkitSprite>();
            s->SetSprite(piece->name());
            s->SetScale(0.85f);
            s->sortingLayerName = kLayer;
            s->sortingOrder = 1;
        }
    Caption(*bContent, "Back to A at 7 s", 0.4f, {0, -3.2f, 0}, 3);
    // Awake now, so the widgets are laid out and the main camera is A's before the director
    // takes the members in (it puts them away until they are shown).
    a->SetActive(true);
    b->SetActive(true);
}

void BuildPopups(engine::ToolkitCamera* settings) {
    auto root = GameObject::Create(Scene::kPopupWndName);
    GameObject* p = Member<DemoPopup>(*root, "DemoPopup", 200, 0, false, settings, {0, 0, 0, 0});
    auto bg = GameObject::Create("bg", p);
    bg->transform().SetLocalPosition({0, 0, 1});
    auto* dim = bg->AddComponent<engine::ToolkitSprite>();
    dim->SetSprite("widget_white");
    dim->SetColor({0, 0, 0, 0.55f});
    dim->SetScale({8, 12, 1});
    dim->sortingLayerName = kLayer;
    // The popup stacks by sorting order: the dimming sheet at 10, the panel at 11 and its captions
    // at 12.
    dim->sortingOrder = 10;
    auto window = GameObject::Create("window", p);
    Panel(*window, "Panel", {480, 360}, {0, 0, 0}, {0.36f, 0.42f, 0.75f, 1}, 11);
    Caption(*window, "Popup", 0.6f, {0, 1.1f, -0.01f}, 12);
    Caption(*window, "Closes with \"ok\" at 3.5 s", 0.3f, {0, 0.2f, -0.01f}, 12);
    // If the template gives no object, the popup is built without a button; the driver closes it
    // by name and does not need one.
    if (Ref<GameObject> ok = engine::Templates::Instantiate("widgets/ToolkitButton", &window->transform())) {
        ok->SetName("OK");
        ok->transform().SetLocalPosition({0, -0.9f, -0.01f});
        // Adding 11, rather than setting one value, lifts the button to the window's level and
        // keeps the order among its own parts. Inactive parts are included so that they fit in
        // when switched on.
        for (auto* s : ok->GetComponentsInChildren<engine::Renderer>(true)) s->sortingOrder += 11;
        if (auto* t = ok->GetComponentInChildren<engine::TextMesh>(true)) t->text = "OK";
    }
    // The popup is still inactive here, so the animation has its camera, target and background
    // before it wakes.
    auto* anim = p->AddComponent<SD::PopupAnimation>();
    // Member has just made the "cam" child with its Camera, so the lookup can be dereferenced
    // directly.
    anim->cam = Ref<engine::Camera>(DirectChild(*p, "cam")->GetComponent<engine::Camera>());
    anim->target = Ref<GameObject>(window.get());
    anim->bg = Ref<GameObject>(bg.get());
    anim->showDirection = SD::DIRECTION::UP;
    anim->closeDirection = SD::DIRECTION::UP;
    p->SetActive(true);  // the animation measures its view as it wakes
}

void BuildOverlays(engine::ToolkitCamera* settings) {
    auto root = GameObject::Create(Scene::kUIOverlayName);
    // Depth 1 places this camera above those of the game scenes, which are built with 0.
    GameObject* o = Member<DemoOverlay>(*root, "DemoOverlay", 300, 1, false, settings, {0, 0, 0, 0});
    // The bar's lower edge rides 2 mm above the bottom of the overlay's view (higher while a
    // banner shows): the anchor places the object, the sprite sits half its height above it.
    auto bar = GameObject::Create("BottomBar", o);
    bar->AddComponent<BannerAnchor>()->offsetMilli = 2;
    auto face = GameObject::Create("face", bar.get());
    constexpr float kBarHeight = 0.36f * 1.6f;  // the 36 px sprite at 100 px a unit, scaled
    // The height is 0.36 * 1.6 = 0.576, so raising the face by 0.288 puts its lower edge on the
    // bar's origin, the point the anchor moves.
    face->transform().SetLocalPosition({0, kBarHeight / 2, 0});
    auto* s = face->AddComponent<engine::ToolkitSprite>();
    s->SetSprite("widget_bar");
    s->SetScale({2.1f, 1.6f, 1});
    s->sortingLayerName = kLayer;
    s->sortingOrder = 20;
    Caption(*face, "Bottom bar", 0.3f, {0, 0, -0.01f}, 21);

    // A screen canvas whose top strip keeps inside the device's safe area.
    auto ui = GameObject::Create("HUD", o);
    ui->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = ui->AddComponent<engine::Canvas>();
    canvas->sortingLayerName = kLayer;
    canvas->sortingOrder = 30;
    auto* scaler = ui->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    // A match of 0.5 weighs width and height equally when the canvas is scaled from its 720 x 1280
    // reference.
    scaler->matchWidthOrHeight = 0.5f;
    auto safe = GameObject::Create("SafeArea", ui.get());
    safe->AddComponent<engine::RectTransform>()->Stretch();
    // The safe area adjusts this stretched rect, and the top bar follows because it is anchored to
    // it as a child.
    safe->AddComponent<OrvModule::Utility::SafeArea>();
    auto top = GameObject::Create("TopBar", safe.get());
    auto* rect = top->AddComponent<engine::RectTransform>();
    // Both anchors lie on the parent's top edge, one in each corner. With the pivot at the top, a
    // sizeDelta of {0, 64} then means the parent's full width and 64 units downwards.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 64};
    top->AddComponent<engine::Image>()->SetColor({0.05f, 0.11f, 0.16f, 0.9f});
    auto label = GameObject::Create("Coins", top.get());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Coins 120   Lives 5";
    text->fontSize = 36;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetColor({1, 0.84f, 0.31f, 1});
    o->SetActive(true);
}

void Build(engine::Scene&) {
    WidgetTemplates::Register();
    engine::ToolkitCamera* settings = nullptr;
    BuildGameScenes(&settings);
    BuildPopups(settings);
    BuildOverlays(settings);
    // Created after all the members, so the director's roots are complete when the driver's Start
    // asks for the first scene.
    auto demo = GameObject::Create(kSceneName);
    demo->AddComponent<OrientationObserver>();
    demo->AddComponent<InputManager>();
    demo->AddComponent<DemoDriver>();
}

}  // namespace

void SetLineSink(LineSink sink) {
    Sink() = std::move(sink);
}

// Only registers; the objects are made when the engine builds the scene.
void Register() {
    WidgetTemplates::Register();
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace DirectorDemo
