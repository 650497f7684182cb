// The UI of a page with two popups open over it, like UiDemo's: a page (background, title, a
// row of counters, a button, a toggle, a 20-row scroll list behind a rect mask), an overlay's
// top bar, and two popups each with canvases at orders 0 and 5, sliced panels, texts and
// buttons. Measured: the layout pass with the draw list per frame (target <= 200 us), and one
// 720x1280 frame through the offscreen software renderer (target <= 8 ms).
//   UiBench [--screenshot FILE [--page-only]] [benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "SoftwareFrame.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A string that doesn't parse gives magenta, so a typo shows up on a screenshot instead of
// stopping the run.
Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color::magenta);
}

// Base of the other Make helpers. Both anchors sit on one point, so the size given is the rect's
// own and doesn't follow the parent; callers that want stretching change the anchors afterwards.
engine::RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                                Vector2 anchor = {0.5f, 0.5f}) {
    auto go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Without a sprite name the image is a plain coloured rect. With one, a border with a nonzero side
// switches it to sliced drawing, so corners keep their shape when a panel or button is larger than
// its sprite.
engine::Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color color,
                         const char* sprite = nullptr, Vector2 anchor = {0.5f, 0.5f}) {
    auto* rt = MakeRect(name, parent, pos, size, anchor);
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    if (sprite) {
        image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
        if (image->sprite() && image->sprite()->border != std::array<float, 4>{}) image->type = engine::Image::Type::Sliced;
    }
    return image;
}

engine::Text* MakeText(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
                       float fontSize, Color color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* rt = MakeRect(name, parent, pos, size);
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->SetColor(color);
    return t;
}

// The label is a child of the button's image and has the same size, so it moves with the image.
// The Button sits on the image's own object, which lets callers reach the rect through the
// returned pointer.
engine::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                           const std::string& label) {
    auto* image = MakeImage(name, parent, pos, size, Hex("42A5F5"), "button");
    MakeText(name + "Label", &image->gameObject(), {0, 0}, size, label, 36, Color::white);
    return image->gameObject().AddComponent<engine::Button>();
}

// Builds two kinds of canvas. Without a parent it is a root and gets a scaler with a 720 x 1280
// reference; with a parent it fills that parent and overrides the sorting, so that its own layer
// and order count. The nested branch relies on the canvas object having a RectTransform once the
// Canvas is added.
engine::Canvas* MakeCanvas(const std::string& name, GameObject* parent, const std::string& layer, int order) {
    auto go = GameObject::Create(name, parent);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingLayerName = layer;
    c->sortingOrder = order;
    if (parent) {
        c->overrideSorting = true;
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->Stretch();
    } else {
        go->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
    }
    return c;
}

void BuildPage() {
    engine::Canvas* page = MakeCanvas("DemoPage", nullptr, "UI", 0);
    GameObject* root = &page->gameObject();
    auto* bg = MakeImage("Background", root, {0, 0}, {0, 0}, Hex("1E3A5F"));
    bg->rectTransform().Stretch();
    // MakeText anchors to the parent's centre, so the title is anchored again to the top edge; its
    // -180 then counts down from the top of the page.
    MakeText("Title", root, {0, -180}, {680, 80}, "Screen framework", 56, Color::white)
        ->rectTransform()
        .SetAnchors({0.5f, 1}, {0.5f, 1});

    // Anchored at the bottom-left corner, so x = 360 is the middle of the 720-wide page.
    auto* row = MakeRect("Counters", root, {360, 1000}, {560, 90}, {0, 0});
    auto* h = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 20;
    h->childAlignment = engine::TextAnchor::MiddleCenter;
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    // The three cells take 3 x 160 + 2 x 20 = 520 of the row's 560 units. Force-expand is off, so
    // the cells stay together and the 40 left over fall to the centring. Their own positions are
    // zero because the layout group places them.
    for (auto [icon, count] : {std::pair{"heart", "5"}, {"coin", "500"}, {"star", "3"}}) {
        auto* cell = MakeRect(std::string(icon) + "Counter", &row->gameObject(), {0, 0}, {160, 80});
        MakeImage(std::string(icon) + "Icon", &cell->gameObject(), {-45, 0}, {64, 64}, Color::white, icon);
        MakeText(std::string(icon) + "Count", &cell->gameObject(), {35, 0}, {90, 60}, count, 44, Color::white,
                 engine::TextAnchor::MiddleLeft);
    }

    MakeButton("OpenA", root, {360, 700}, {320, 100}, "Popup A")->transform();
    auto* toggleBg = MakeImage("Music", root, {360, 580}, {320, 90}, Hex("37474F"), "toggle", {0, 0});
    auto* check = MakeImage("MusicCheck", &toggleBg->gameObject(), {-120, 0}, {56, 56}, Color::white, "checkmark");
    MakeText("MusicLabel", &toggleBg->gameObject(), {30, 0}, {220, 60}, "Music", 36, Color::white);
    auto* toggle = toggleBg->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = check;
    // Turns the toggle on without running its change listeners, so the check mark is part of the
    // drawn page.
    toggle->SetIsOnWithoutNotify(true);
    // Buttons placed by their centre in page pixels: anchors at the bottom-left corner.
    for (auto* b : {root->transform().Find("OpenA")})
        b->gameObject().GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0, 0});

    auto* view = MakeImage("List", root, {360, 290}, {400, 340}, Hex("00000040"), nullptr, {0, 0});
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* content = MakeRect("ListContent", &view->gameObject(), {0, 0}, {0, 0});
    // Anchored along the view's top edge with the pivot at the top, so added height extends
    // downwards and the first row stays at the top.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    auto* v = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    v->spacing = 6;
    v->padding = {6, 6, 6, 6};
    v->childControlWidth = true;
    v->childForceExpandHeight = false;
    // The fitter takes the content's height from the layout group. With rows of 56 units that is
    // 20 x 56 + 19 x 6 + 12 = 1246, far more than the view's 340, so the rect mask has rows to
    // clip.
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 20; ++i) {
        auto* rowImage = MakeImage("Row" + std::to_string(i + 1), &content->gameObject(), {0, 0}, {380, 56},
                                   i % 2 ? Hex("455A64") : Hex("546E7A"));
        MakeText("RowLabel", &rowImage->gameObject(), {0, 0}, {360, 50}, "Row " + std::to_string(i + 1), 30,
                 Color::white);
    }
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;

    // Order 10 puts the overlay above the page's order 0 in the same layer. The popups use a layer
    // of their own.
    engine::Canvas* overlay = MakeCanvas("DemoOverlay", nullptr, "UI", 10);
    auto* bar = MakeImage("TopBar", &overlay->gameObject(), {0, 0}, {0, 110}, Hex("0D47A1"), nullptr, {0, 1});
    // The anchors span the full width, so the zero width in the size means no margin, and the top
    // pivot makes the bar hang 110 units down from the edge.
    bar->rectTransform().SetAnchors({0, 1}, {1, 1});
    bar->rectTransform().pivot = {0.5f, 1};
    MakeText("Level", &bar->gameObject(), {0, 0}, {400, 80}, "Level 1", 48, Color::white);
}

// Builds a popup from a root canvas with the panel and a nested canvas with the buttons, five
// orders higher. The curtain is created before the panel so that it lies behind it. Panel
// positions are in page pixels from the bottom-left corner.
void BuildPopup(const std::string& name, int order, Vector2 panelPos, Vector2 panelSize, Color panelColor,
                bool curtain) {
    engine::Canvas* popup = MakeCanvas(name, nullptr, "Popup", order);
    GameObject* root = &popup->gameObject();
    if (curtain) MakeImage("Curtain", root, {0, 0}, {0, 0}, {0, 0, 0, 0.75f})->rectTransform().Stretch();
    auto* panel = MakeImage("Panel", root, panelPos, panelSize, panelColor, "panel", {0, 0});
    // Keeps the caption 70 units below the panel's top edge: for a height of 800 it sits 330 above
    // the centre, for 300 it sits 80 above.
    MakeText("Caption", &panel->gameObject(), {0, panelSize.y / 2 - 70}, {panelSize.x - 60, 80}, name, 48,
             Hex("263238"));
    engine::Canvas* front = MakeCanvas(name + "Front", root, "Popup", order + 5);
    auto* a = MakeButton(name == "DemoPopupA" ? "OpenB" : "Back", &front->gameObject(), {0, -20}, {300, 96},
                         name == "DemoPopupA" ? "Open B" : "Back");
    a->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Replaces the position passed above. The front canvas is centre-anchored while panelPos
    // counts from the corner, so half of 720 x 1280 is subtracted, and the button goes 60 below
    // the panel's centre. A panel at {360, 640} gives {0, -60}; one at {360, 780} gives {0, 80}.
    a->GetComponent<engine::RectTransform>()->anchoredPosition = {panelPos.x - 360, panelPos.y - 640 - 60};
    if (name == "DemoPopupA") {
        auto* close = MakeButton("Close", &front->gameObject(), {0, -240}, {300, 96}, "Close");
        close->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 400 - 640};
    }
    root->AddComponent<engine::CanvasGroup>();
}

// The engine member is constructed before the constructor body creates objects, and it outlives
// the destructor body, so the resolution is put back while the engine still exists.
struct UiScene {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};
    explicit UiScene(bool popups = true) {
        engine::Screen::SetResolution(720, 1280);
        auto cam = GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 6.4f;
        BuildPage();
        if (popups) {
            BuildPopup("DemoPopupA", 1, {360, 640}, {600, 800}, Hex("FFF3E0"), true);
            // Order 7 clears the first popup entirely: that one occupies orders 1 and 6, this one
            // 7 and 12.
            BuildPopup("DemoPopupB", 7, {360, 780}, {480, 300}, Hex("E3F2FD"), false);
        }
        engine.StepFrames(2);
    }
    ~UiScene() { engine::Screen::SetResolution(1080, 1920); }
};

// Layout runs before Collect so the draw list reflects the rects of the same pass. The inner clock
// stops before the list is destroyed, so us_per_frame leaves that cost out, while the benchmark's
// own Time column includes it.
void BM_LayoutAndDrawList(benchmark::State& state) {
    UiScene scene;
    auto& renderer = scene.engine.System<engine::RenderSystem>();
    double total = 0;
    size_t items = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::Canvas::ForceUpdateCanvases();
        engine::DrawList list = renderer.Collect();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        items = list.items.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["us_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["target_us"] = 200;
    state.counters["items"] = static_cast<double>(items);
}

void BM_SoftwareFrame720x1280(benchmark::State& state) {
    UiScene scene;
    auto& renderer = scene.engine.System<engine::RenderSystem>();
    // Collected once outside the timed loop, so this benchmark measures drawing alone, without
    // layout or list building.
    engine::DrawList list = renderer.Collect();
    TimeSoftwareFrame(state, list, 720, 1280, 8);
}

BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bool pageOnly = false;
    // Looked up in a pass of its own so that the flag works before or after --screenshot. It
    // affects the screenshot only; the benchmarks build the scene with popups.
    for (int i = 1; i < argc; ++i) pageOnly = pageOnly || std::strcmp(argv[i], "--page-only") == 0;
    // Stops one short of the end so that a file name is there to read. A screenshot run returns
    // before any benchmark starts, with exit code 1 if the file could not be saved.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            UiScene scene(!pageOnly);
            auto& renderer = scene.engine.System<engine::RenderSystem>();
            bool ok = renderer.SaveScreenshot(argv[i + 1]);
            std::printf("screenshot %s: %s\n", argv[i + 1], ok ? "written" : "failed");
            return ok ? 0 : 1;
        }
    std::puts("UiBench: a page, an overlay and two popups open (UiDemo's widgets)");
    std::puts("targets: layout + draw list <= 200 us per frame (mean); software frame 720x1280 <= 8 ms");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
