/*
 * Builds one scene with two pagers that print their index as JSON lines: a grid of level buttons
 * on a canvas and, below it, a row of coloured cards in world space. Register supplies the button
 * template and the scene builder. The grid is filled late, when GridStart calls Rebuild and
 * GridFiller numbers the buttons it is told about, while the cards are all made up front and their
 * view is woken last.
 */
#include "screenfw/demo/PagerDemo.h"

#include <cstdio>
#include <string>

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/toolkit/SlicedSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "screenfw/widgets/HorizontalScrollRectSnap.h"
#include "screenfw/widgets/ScrollRectLevel.h"
#include "screenfw/widgets/ScrollView.h"
#include "screenfw/widgets/SelectableEffectShadow.h"

namespace PagerDemo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Vector2;

constexpr const char* kLevelTemplate = "PagerDemo/Level";
// The grid has 3 pages of 4 x 2 cells, which makes 24 levels. GridFiller and GridStart both use
// these values, so the numbering follows the layout.
constexpr int kPages = 3, kColumns = 4, kRows = 2, kCards = 5;
constexpr float kCardSpacing = 7.2f;  // one screen width

// The widget name is put between the quotes unescaped, so it must hold no quotes or backslashes;
// the callers pass "grid" and "cards".
void Print(const char* widget, int index) {
    std::printf("{\"frame\":%lld,\"widget\":\"%s\",\"index\":%d}\n",
                static_cast<long long>(engine::Time::frameCount()), widget, index);
    std::fflush(stdout);
}

RectTransform* Rect(const std::string& name, GameObject* parent) {
    auto go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

engine::Text* Label(GameObject* parent, const std::string& text, float size, Color color) {
    auto* rt = Rect("Number", parent);
    rt->Stretch();
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->SetColor(color);
    // The label covers the whole button, so it must not catch the pointer itself; presses go to
    // the plate beneath.
    t->raycastTarget = false;
    return t;
}

// One level button: a sliced rounded plate with a drop shadow that flattens while held.
Ref<GameObject> LevelButton(engine::Transform* parent) {
    auto go = GameObject::Create("Level", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {136, 136};
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::FindOrPlaceholder("button"));
    image->type = engine::Image::Type::Sliced;
    image->SetColor({0.26f, 0.65f, 0.96f, 1});
    auto* shadow = go->AddComponent<engine::Shadow>();
    shadow->effectColor = {0.02f, 0.1f, 0.25f, 0.9f};
    shadow->SetEffectDistance({8, -8});
    auto* button = go->AddComponent<engine::Button>();
    button->colors.fadeDuration = 0.1f;
    button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
    go->AddComponent<SelectableEffectShadow>();
    // The "?" is replaced when GridFiller handles the button. It looks for a Text among the
    // children, so a second one added here could be picked instead.
    Label(go.get(), "?", 60, Color::white);
    return go;
}

// Numbers the buttons: page p, cell k holds level 8p + k + 1.
class GridFiller : public engine::Component, public OrvModule::IScrollRectLevel {
  public:
    void OnUpdatePage(int, RectTransform*) override {}
    // Both indexes count from 0. With 8 cells to a page, page 1, cell 3 gives 1 * 8 + 3 + 1 = 12,
    // and page 2, cell 7 gives 24, the last level.
    void OnUpdateLevel(int pageIndex, int levelIndex, RectTransform* target) override {
        if (!target) return;
        // Inactive children are searched too, so a button that is not showing yet still gets its
        // number.
        if (auto* t = target->gameObject().GetComponentInChildren<engine::Text>(true))
            t->text = std::to_string(pageIndex * kColumns * kRows + levelIndex + 1);
    }
    std::string TypeName() const override { return "PagerDemo.GridFiller"; }
};

class GridStart : public engine::Component {
  public:
    Ref<OrvModule::ScrollRectLevel> level;
    // Rebuild waits for Start because BuildGrid assigns level only after adding this component; in
    // Awake the reference could still be empty.
    void Start() override {
        if (auto* l = level.get_if()) l->Rebuild(kPages, kColumns, kRows);
    }
    std::string TypeName() const override { return "PagerDemo.GridStart"; }
};

void BuildGrid(GameObject& canvas) {
    auto* title = Rect("Title", &canvas);
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->anchoredPosition = {0, -70};
    title->sizeDelta = {720, 80};
    auto* t = title->gameObject().AddComponent<engine::Text>();
    t->text = "Levels";
    t->fontSize = 56;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;

    auto* grid = Rect("Grid", &canvas);
    grid->SetAnchors({0.5f, 1}, {0.5f, 1});
    grid->pivot = {0.5f, 1};
    grid->anchoredPosition = {0, -130};
    grid->sizeDelta = {720, 400};
    auto* back = grid->gameObject().AddComponent<engine::Image>();
    back->SetColor({0.16f, 0.18f, 0.27f, 1});  // takes the drags between the buttons
    auto* viewport = Rect("Viewport", &grid->gameObject());
    viewport->Stretch();
    viewport->gameObject().AddComponent<engine::RectMask2D>();
    auto* content = Rect("Content", &viewport->gameObject());

    auto* scroll = grid->gameObject().AddComponent<engine::ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
    // Drags move the content sideways only, as pages require.
    scroll->vertical = false;
    auto* snap = grid->gameObject().AddComponent<OrvModule::HorizontalScrollRectSnap>();
    snap->ActiveIcon(engine::Sprites::FindOrPlaceholder("pager_dot_on"));
    snap->DeactiveIcon(engine::Sprites::FindOrPlaceholder("pager_dot_off"));
    snap->IndicatorInterval(16);
    snap->IndicatorOffset(40);
    snap->ItemIndicatorAlign(OrvModule::HorizontalScrollRectSnap::ITEM_INDICATOR_ALIGN::BOTTOM);
    snap->OnChangeItem().AddListener([](int index, RectTransform*) { Print("grid", index); });
    auto* level = grid->gameObject().AddComponent<OrvModule::ScrollRectLevel>();
    // Rebuild depends on this name being known to the templates, which Register sees to before the
    // scene can be built.
    level->LevelTemplate(kLevelTemplate);
    grid->gameObject().AddComponent<GridFiller>();
    // The listener is the grid object itself, because GridFiller was added to it just above.
    level->EventListener(Ref<GameObject>(&grid->gameObject()));
    grid->gameObject().AddComponent<GridStart>()->level = level;
}

void BuildCards() {
    const Color colors[kCards] = {{0.94f, 0.33f, 0.31f, 1},
                                  {1, 0.65f, 0.15f, 1},
                                  {0.4f, 0.73f, 0.42f, 1},
                                  {0.26f, 0.65f, 0.96f, 1},
                                  {0.67f, 0.28f, 0.74f, 1}};
    auto view = GameObject::Create("Cards");
    view->SetActive(false);  // the view checks its set-up when it wakes
    view->transform().SetPosition({0, -3.2f, 0});
    auto* box = view->AddComponent<engine::BoxCollider>();
    box->size = {7.2f, 6.4f, 0};
    auto root = GameObject::Create("CardRoot", view.get());
    auto* pager = view->AddComponent<ScrollView>();
    pager->itemRoot = root;
    for (int i = 0; i < kCards; ++i) {
        auto card = GameObject::Create("Card " + std::to_string(i), root.get());
        // Cards stand one screen width apart, from x 0 for the first to 4 * 7.2 = 28.8 for the
        // last.
        card->transform().SetLocalPosition({kCardSpacing * static_cast<float>(i), 0, 0});
        auto* s = card->AddComponent<engine::SlicedSprite>();
        s->SetSprite("pager_card");
        s->SetBorder(0.3f, 0.3f, 0.3f, 0.3f);
        s->SetAnchor(engine::SpriteAnchor::MiddleCenter);
        s->SetDimensions({560, 480});
        s->SetColor(colors[i]);
        auto label = GameObject::Create("Label", card.get());
        // The label lies nearer the camera than its card, and its text also sorts one step higher.
        label->transform().SetLocalPosition({0, 0, -0.1f});
        auto* text = label->AddComponent<engine::TextMesh>();
        text->text = "Card " + std::to_string(i + 1);
        text->fontSize = 1.0f;
        text->sortingOrder = 1;
        // Items are added from left to right, so an item's index matches its place in the row.
        pager->items.emplace_back(card.get());
    }
    pager->onScrollEnd = [](ScrollView& v) { Print("cards", v.GetScrollIndex()); };
    // By now the collider, the item root, all five items and the callback are in place for the
    // check made on waking.
    view->SetActive(true);
}

void Build(engine::Scene&) {
    auto camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    // This is half the view's height, so the camera sees 12.8 units. On a 720 x 1280 screen the
    // width is then 7.2, equal to kCardSpacing, and one card fills the view's width at a time.
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = {0.09f, 0.1f, 0.15f, 1};

    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    BuildGrid(*canvas);
    BuildCards();
}

}  // namespace

void Register() {
    // The check lets Register be called again without registering the template twice.
    if (!engine::Templates::Has(kLevelTemplate)) engine::Templates::Register(kLevelTemplate, LevelButton);
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace PagerDemo
