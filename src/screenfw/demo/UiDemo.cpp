#include "screenfw/demo/UiDemo.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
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

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr float kWidth = 720, kHeight = 1280;

Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color::white);
}

// ---- handlers ----

class DemoPage : public PageHandler {
  public:
    void OnWillEnter(const engine::Value&) override { OverlayManager::Show("DemoOverlay"); }
    void OnDidLeave() override { OverlayManager::Close("DemoOverlay"); }
    void OnEscape() override { engine::Engine::Get().RequestQuit(); }
    std::string TypeName() const override { return "DemoPage"; }
};

class DemoOverlay : public OverlayHandler {
  public:
    std::string TypeName() const override { return "DemoOverlay"; }
};

class DemoPopupA : public PopupHandler {
  public:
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

// ---- building blocks (pixels of the 720x1280 reference screen) ----

// A rect centred at (x, y) of the screen, size w x h, under a parent spanning the screen.
engine::RectTransform* Place(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    auto go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

engine::RectTransform* Stretched(GameObject* parent, const std::string& name) {
    auto go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->Stretch();
    return rt;
}

engine::Image* ImageOn(engine::RectTransform* rt, Color color, const char* sprite = nullptr, bool sliced = false) {
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    if (sprite) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    if (sliced) image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Text* TextOn(engine::RectTransform* rt, const std::string& text, float size, Color color,
                     engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(color);
    t->alignment = alignment;
    t->wrap = false;
    return t;
}

// A canvas spanning the screen on a sorting layer; the root one scales from the reference size.
engine::Canvas* ScreenCanvas(GameObject* go, const char* layer, int order) {
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingLayerName = layer;
    canvas->sortingOrder = order;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {kWidth, kHeight};
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

// A nested canvas drawing as its own unit at its order.
GameObject* NestedCanvas(GameObject* parent, const std::string& name, int order) {
    auto* rt = Stretched(parent, name);
    auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = parent->GetComponentInParent<engine::Canvas>()->sortingLayerName;
    canvas->sortingOrder = order;
    return &rt->gameObject();
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, float x, float y,
                           Color color = Hex("1E88E5")) {
    auto* rt = Place(parent, name, x, y, 300, 96);
    auto* image = ImageOn(rt, color, "button", true);
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* text = Stretched(&rt->gameObject(), "Label");
    TextOn(text, label, 40, Color::white);
    return button;
}

// ---- the screens ----

void BuildPage(GameObject* pages) {
    auto page = GameObject::Create("DemoPage", pages);
    page->AddComponent<DemoPage>();
    auto* root = page->AddComponent<engine::RectTransform>();
    (void)root;
    ScreenCanvas(page.get(), "UI", 0);
    GameObject* p = page.get();

    ImageOn(Stretched(p, "Background"), Hex("1E3A5F"));
    TextOn(Place(p, "Title", 360, 1120, 680, 80), "Screen framework", 60, Color::white);

    // Counters: heart 5, coin 500, star 3, in one row.
    auto* row = Place(p, "Counters", 360, 1010, 640, 80);
    auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    struct Counter {
        const char* icon;
        const char* value;
        float width;
    };
    for (const Counter& c : {Counter{"heart", "5", 70}, Counter{"coin", "500", 120}, Counter{"star", "3", 50}}) {
        auto* icon = Place(&row->gameObject(), std::string(c.icon), 0, 0, 64, 64);
        ImageOn(icon, Color::white, c.icon);
        auto* value = Place(&row->gameObject(), std::string(c.icon) + "Count", 0, 0, c.width, 64);
        TextOn(value, c.value, 44, Color::white, engine::TextAnchor::MiddleLeft);
    }

    auto* open = MakeButton(p, "OpenA", "Popup A", 360, 700);
    open->onClick.AddListener([] { PopupManager::Show("DemoPopupA"); });

    // The toggle "Music": a box with a check mark and its label.
    auto* music = Place(p, "Music", 360, 580, 260, 72);
    auto* box = Place(&music->gameObject(), "Box", 36, 36, 64, 64);
    auto* boxImage = ImageOn(box, Color::white, "toggle", true);
    auto* check = Place(&box->gameObject(), "Checkmark", 32, 32, 52, 52);
    auto* checkImage = ImageOn(check, Color::white, "checkmark");
    checkImage->raycastTarget = false;
    TextOn(Place(&music->gameObject(), "Label", 170, 36, 160, 64), "Music", 40, Color::white,
           engine::TextAnchor::MiddleLeft);
    auto* toggle = music->gameObject().AddComponent<engine::Toggle>();
    toggle->targetGraphic = boxImage;
    toggle->graphic = checkImage;
    toggle->SetIsOnWithoutNotify(true);

    // A scroll list of 20 rows in x 160-560, y 120-460.
    auto* list = Place(p, "List", 360, 290, 400, 340);
    ImageOn(list, Hex("16304F"));
    auto* scroll = list->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    auto* viewport = Stretched(&list->gameObject(), "Viewport");
    viewport->gameObject().AddComponent<engine::RectMask2D>();
    auto contentObject = GameObject::Create("Content", &viewport->gameObject());
    auto* content = contentObject->AddComponent<engine::RectTransform>();
    constexpr float kRow = 60, kGap = 4;
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 20 * kRow + 19 * kGap + 2 * kGap};
    auto* rows = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    rows->spacing = kGap;
    rows->padding = {kGap, kGap, kGap, kGap};
    rows->childControlWidth = true;
    rows->childControlHeight = false;
    rows->childForceExpandHeight = false;
    for (int i = 1; i <= 20; ++i) {
        auto rowObject = GameObject::Create("Row" + std::to_string(i), contentObject.get());
        auto* rt = rowObject->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {392, kRow};
        ImageOn(rt, i % 2 ? Hex("2A4D78") : Hex("24446B"));
        TextOn(Stretched(rowObject.get(), "Label"), "Row " + std::to_string(i), 32, Color::white);
    }
    scroll->content = content;
    scroll->viewport = viewport;
}

void BuildOverlay(GameObject* overlays) {
    auto overlay = GameObject::Create("DemoOverlay", overlays);
    overlay->AddComponent<DemoOverlay>();
    ScreenCanvas(overlay.get(), "UI", 10);
    auto* bar = Place(overlay.get(), "TopBar", 360, 1240, 720, 80);
    ImageOn(bar, Hex("0D1B2A"));
    TextOn(Stretched(&bar->gameObject(), "Level"), "Level 1", 44, Hex("FFD54F"));
}

// A popup's object: its canvas at 0 on the popup layer, its root spanning the screen, and a nested
// canvas at 5 for its buttons.
struct PopupParts {
    GameObject* popup;
    engine::RectTransform* root;
    GameObject* front;
};

PopupParts PopupFrame(GameObject* popups, const std::string& name) {
    auto popup = GameObject::Create(name, popups);
    popup->AddComponent<engine::RectTransform>();
    ScreenCanvas(popup.get(), "Popup", 0);
    PopupParts parts{popup.get(), nullptr, nullptr};
    return parts;
}

void BuildPopupA(GameObject* popups) {
    PopupParts a = PopupFrame(popups, "DemoPopupA");
    a.popup->AddComponent<DemoPopupA>();
    auto* curtain = ImageOn(Stretched(a.popup, "Curtain"), Color{0, 0, 0, 0});
    a.root = Stretched(a.popup, "Root");
    ImageOn(Place(&a.root->gameObject(), "Panel", 360, 640, 600, 800), Hex("FFF3E0"));
    TextOn(Place(&a.root->gameObject(), "Title", 360, 960, 560, 80), "Popup A", 56, Hex("5D4037"));
    TextOn(Place(&a.root->gameObject(), "Hint", 360, 760, 560, 60), "Open B over me, or close", 32,
           Hex("8D6E63"));
    a.front = NestedCanvas(&a.root->gameObject(), "Front", 5);
    auto* openB = MakeButton(a.front, "OpenB", "Open B", 360, 560, Hex("43A047"));
    openB->onClick.AddListener([] { PopupManager::Show("DemoPopupB"); });
    auto* close = MakeButton(a.front, "Close", "Close", 360, 400, Hex("E53935"));
    close->onClick.AddListener([] { PopupManager::Close(engine::Value("ok")); });
    auto* animation = a.popup->AddComponent<DefaultAnimation>();
    animation->_curtain = curtain;
    animation->_root = a.root;
}

void BuildPopupB(GameObject* popups) {
    PopupParts b = PopupFrame(popups, "DemoPopupB");
    b.popup->AddComponent<DemoPopupB>();
    b.root = Stretched(b.popup, "Root");
    ImageOn(Place(&b.root->gameObject(), "Panel", 360, 780, 480, 300), Hex("E3F2FD"));
    b.front = NestedCanvas(&b.root->gameObject(), "Front", 5);
    TextOn(Place(b.front, "Title", 360, 840, 440, 70), "Popup B", 52, Hex("0D47A1"));
    TextOn(Place(b.front, "Hint", 360, 740, 440, 50), "Back closes me", 32, Hex("1565C0"));
    auto* animation = b.popup->AddComponent<SlideAnimation>();
    animation->_root = b.root;
    animation->_inDirection = SlideAnimation::DIRECTION::RIGHT;
    animation->_outDirection = SlideAnimation::DIRECTION::LEFT;
}

void Build(engine::Scene&) {
    auto camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = Color::black;

    // Every screen is built under a hidden parent; each parent registers its screens as it wakes.
    auto pages = GameObject::Create("Pages");
    pages->SetActive(false);
    BuildPage(pages.get());
    pages->AddComponent<PageParent>();
    auto overlays = GameObject::Create("Overlays");
    overlays->SetActive(false);
    BuildOverlay(overlays.get());
    overlays->AddComponent<OverlayParent>();
    auto popups = GameObject::Create("Popups");
    popups->SetActive(false);
    BuildPopupA(popups.get());
    BuildPopupB(popups.get());
    popups->AddComponent<PopupParent>();
    pages->SetActive(true);
    overlays->SetActive(true);
    popups->SetActive(true);

    GameObject::Create("UiDemo")->AddComponent<DemoStart>();
}

}  // namespace

void Register() {
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace UiDemo
