/*
 * Builds the map screen's objects in code and connects them to the components that run it.
 * RegisterTypes teaches the template loader how to make chunks and level buttons, and
 * LoadTemplates then loads the chunk templates. BuildLevelOverlay makes the bar with lives and
 * coins, and BuildLevelPage takes that overlay and makes the page with its store, map and quest
 * tabs. Both return their root inactive, with its references already filled in. Clicks travel
 * through weak references, so a button that outlives its handler does nothing.
 */
#include "screens/map/LevelMapView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplates.h"
#include "metagame/CoinInfo.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/QuestHandler.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/ShopItem.h"
#include "metagame/StarChestHandler.h"
#include "screens/LevelSceneHandler.h"
#include "screens/OptimizedScrollRect.h"
#include "screens/map/LevelBgHandler.h"
#include "screens/map/LevelMap.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/map/LevelWidget.h"
#include "screens/play/PlayOverlayView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::UiTemplates;
using Members = engine::UiTemplates::Members;

namespace LevelMapView {
namespace {

constexpr const char* kChunkTemplates[] = {"FirstLevel", "SecondLevel", "OtherLevel", "ComingSoon"};
constexpr int kShopItems = 3;
constexpr int kBundleItems = 2;
constexpr float kTabBarHeight = 130;
constexpr float kTopBarHeight = 120;

// Bad colour text becomes magenta, which makes the mistake visible instead of failing the build of
// the screen.
engine::Color Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color::magenta);
}

// A reference member written as a path, resolved to a component of the object at that path.
template <typename T, typename C>
void Part(Members& m, const std::string& key, engine::Ref<C> self, engine::Ref<T> C::*member) {
    // A template may leave the key out, and the member then stays empty. When the path finds no
    // object, or one without the component, the member is set to an empty reference.
    if (!m.Has(key)) return;
    m.Path(key, [self, member](GameObject* o) {
        if (C* s = self.get_if()) (s->*member) = engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
    });
}

// Both anchors are the same point, so the size is fixed and the position counts from that point of
// the parent. The default is the parent's centre; {0.5, 1} is the middle of its top edge and {0.5,
// 0} that of its bottom edge.
GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size,
                 engine::Vector2 anchor = {0.5f, 0.5f}) {
    auto object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return object.get();
}

// Fills the parent on all sides and follows it when it is resized. The returned pointer is not an
// owning one: the parent keeps the object alive.
GameObject* Stretched(const std::string& name, engine::Transform* parent) {
    auto object = GameObject::Create(name, parent);
    object->AddComponent<RectTransform>()->Stretch();
    return object.get();
}

// Images ignore the pointer unless asked otherwise, so icons and backs do not swallow taps meant
// for the button or list beneath them. Without a sprite the image is a plain coloured rectangle.
engine::Image* AddImage(GameObject* object, const char* sprite, const char* color = nullptr, bool target = false) {
    auto* image = object->AddComponent<engine::Image>();
    if (sprite) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    if (color) image->SetColor(Hex(color));
    image->raycastTarget = target;
    return image;
}

engine::Text* AddText(GameObject* object, const std::string& text, float size, const char* color = "FFFFFF",
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->SetColor(Hex(color));
    label->alignment = alignment;
    // Text often lies on top of a button's face, and as a pointer target it would take the click.
    label->raycastTarget = false;
    return label;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size,
                    const std::string& text, float fontSize, const char* color = "FFFFFF",
                    engine::Vector2 anchor = {0.5f, 0.5f}) {
    return AddText(Node(name, parent, at, size, anchor), text, fontSize, color);
}

// A button with a face sprite; the click runs `action`.
engine::Button* AddButton(GameObject* object, const char* sprite, std::function<void()> action,
                          const char* color = nullptr) {
    // The face must be a pointer target, as it is the surface that receives the press. It also
    // becomes the button's targetGraphic, the graphic that shows the pressed state.
    engine::Image* face = AddImage(object, sprite, color, true);
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    button->onClick.AddListener(std::move(action));
    return button;
}

// Wraps a call on the page into a click action that first checks the page still exists. The page
// is captured as a reference rather than a pointer, since the action is stored in a button and may
// run much later.
template <typename F>
std::function<void()> OnPage(engine::Ref<LevelSceneHandler> page, F f) {
    return [page, f] {
        if (LevelSceneHandler* p = page.get_if()) f(*p);
    };
}

// A tab of the bottom bar: an icon and a name, lit while its tab shows.
engine::Toggle* Tab(const std::string& name, engine::Transform* bar, float x, const char* icon,
                    engine::ToggleGroup* group) {
    // The lit picture covers the back but comes before icon and name, so those two stay readable
    // on top of it.
    GameObject* tab = Node(name, bar, {x, 0}, {256, kTabBarHeight});
    engine::Image* back = AddImage(tab, "map_bar", "3E2723", true);
    back->type = engine::Image::Type::Sliced;
    GameObject* lit = Stretched("On", &tab->transform());
    engine::Image* glow = AddImage(lit, "map_bar", "FF8F00");
    glow->type = engine::Image::Type::Sliced;
    AddImage(Node("Icon", &tab->transform(), {0, 14}, {64, 64}), icon);
    Label("Name", &tab->transform(), {0, -42}, {240, 40}, name, 28);
    auto* toggle = tab->AddComponent<engine::Toggle>();
    toggle->targetGraphic = engine::Ref<engine::Graphic>(back);
    // The toggle shows this graphic only while it is on, which is what lights the tab.
    toggle->graphic = engine::Ref<engine::Graphic>(glow);
    // The shared group turns the other tabs off when one is switched on.
    toggle->SetGroup(group);
    return toggle;
}

}  // namespace

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations, so a nested call returns at once. Later calls change nothing,
    // which lets each loader call this function without checking.
    registered = true;
    // The shared screen types first (the chunks use its "Animator").
    PlayOverlayView::RegisterTypes();
    UiTemplates::RegisterComponentType("LevelMap", [](GameObject* owner, Members&) {
        if (owner) owner->AddComponent<LevelMap>();
    });
    UiTemplates::RegisterComponentType("LevelWidget", [](GameObject* owner, Members& m) {
        // The widget is held by reference in the callbacks below, each of which tests it before
        // writing. Without an owner the reference is empty and they have no effect.
        engine::Ref<LevelWidget> self(owner ? owner->AddComponent<LevelWidget>() : nullptr);
        using W = LevelWidget;
        for (const char* key : {"goLock", "goUnlock"}) {
            // Both members are whole objects rather than components, so Part does not fit and the
            // object itself is stored.
            auto member = std::string(key) == "goLock" ? &W::goLock : &W::goUnlock;
            m.Path(key, [self, member](GameObject* o) {
                if (W* s = self.get_if()) (s->*member) = engine::Ref<GameObject>(o);
            });
        }
        Part(m, "textLevel", self, &W::textLevel);
        Part(m, "imageLevel", self, &W::imageLevel);
        Part(m, "imageLockedLevel", self, &W::imageLockedLevel);
        // Stars are appended in key order, so a missing key moves the later ones down a place:
        // with only star0 and star2, the latter lands at index 1. A key whose object is not found
        // still adds an empty entry and keeps the order.
        for (int i = 0; i < 3; ++i) {
            const std::string key = "star" + std::to_string(i);
            if (!m.Has(key)) continue;
            m.Path(key, [self](GameObject* o) {
                if (W* s = self.get_if()) s->stars.emplace_back(o ? o->GetComponent<engine::Image>() : nullptr);
            });
        }
        // The same rule holds for the four difficulty icons: their index in the list matches the
        // number in the key only if no earlier key is left out.
        for (int i = 0; i < 4; ++i) {
            const std::string key = "difficultyIcon" + std::to_string(i);
            if (!m.Has(key)) continue;
            m.Path(key, [self](GameObject* o) {
                if (W* s = self.get_if())
                    s->difficultyIcons.emplace_back(o ? o->GetComponent<engine::Image>() : nullptr);
            });
        }
        if (!owner) return;
        // Looked up on the owner right away, not through a path, so the animator and the button
        // must already be on the object when the widget is added.
        if (auto* animator = owner->GetComponent<engine::Animator>())
            if (W* s = self.get_if()) s->animator = engine::Ref<engine::Animator>(animator);
        // The button's click is the widget's tap.
        if (auto* button = owner->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (W* s = self.get_if()) s->OnClickWidget();
            });
    });
}

// Types are registered first, because the templates name them. Templates already held are skipped,
// so repeated calls load only what failed before.
bool LoadTemplates() {
    RegisterTypes();
    bool ok = true;
    // Load stands before ok in the condition, so a failure does not stop the remaining templates
    // from being tried. The result is true only if none of the loads failed.
    for (const char* name : kChunkTemplates)
        if (!engine::Templates::Has(name)) ok = UiTemplates::Load(name) && ok;
    return ok;
}

LevelOverlayHandler* BuildLevelOverlay(engine::Transform& overlays) {
    GameObject* root = Stretched("LevelOverlay", &overlays);
    // Switched off before the handler is added, so the handler does not wake while its references
    // are still empty.
    root->SetActive(false);
    auto* overlay = root->AddComponent<LevelOverlayHandler>();
    engine::Ref<LevelOverlayHandler> self(overlay);

    // The bar leaves the top right corner to the map page's settings button.
    GameObject* bar = Node("Bar", &root->transform(), {-50, -kTopBarHeight / 2}, {668, kTopBarHeight}, {0.5f, 1});
    AddImage(bar, "map_bar", "4E342E")->type = engine::Image::Type::Sliced;

    // Lives: the heart with its count, the time to the next life, the button for more.
    GameObject* hearts = Node("Hearts", &bar->transform(), {-165, 0}, {310, 90});
    AddImage(hearts, "map_bar", "3E2723")->type = engine::Image::Type::Sliced;
    AddImage(Node("Heart", &hearts->transform(), {-115, 0}, {76, 76}), "heart");
    // Lies exactly over the normal heart and starts hidden, so showing it is enough to cover the
    // heart.
    GameObject* infinite = Node("Infinite", &hearts->transform(), {-115, 0}, {76, 76});
    AddImage(infinite, "heart_infinite");
    infinite->SetActive(false);
    overlay->infiniteHeartIcon = engine::Ref<GameObject>(infinite);
    overlay->textHeartCount = engine::Ref<engine::Text>(Label("Count", &hearts->transform(), {-115, 2}, {76, 60}, "5", 38));
    overlay->textHeartTime = engine::Ref<engine::Text>(Label("Time", &hearts->transform(), {0, 0}, {150, 60}, "", 36));
    GameObject* add = Node("AddHeart", &hearts->transform(), {115, 0}, {70, 70});
    // The handler is reached through the weak reference, as the button keeps this action for as
    // long as it lives.
    AddButton(add, "button", [self] {
        if (LevelOverlayHandler* o = self.get_if()) o->OnClickAddHeart();
    }, "43A047");
    Label("Plus", &add->transform(), {0, 2}, {70, 70}, "+", 48);

    // Coins: the counter and the store button.
    GameObject* coins = Node("Coins", &bar->transform(), {170, 0}, {290, 90});
    AddImage(coins, "map_bar", "3E2723")->type = engine::Image::Type::Sliced;
    GameObject* coinIcon = Node("Coin", &coins->transform(), {-105, 0}, {70, 70});
    AddImage(coinIcon, "coin");
    auto* coinInfo = coins->AddComponent<CoinInfo>();
    coinInfo->coinCount =
        engine::Ref<engine::Text>(Label("Amount", &coins->transform(), {0, 0}, {150, 60}, "0", 38));
    // The counter's whole box serves as the background object, so hiding bg would hide the amount
    // and the store button with it.
    coinInfo->bg = engine::Ref<GameObject>(coins);
    coinInfo->coinIcon = engine::Ref<GameObject>(coinIcon);
    // The icon is both the picture and the place where flying coins arrive.
    coinInfo->coinPosition = engine::Ref<GameObject>(coinIcon);
    overlay->coinInfo = engine::Ref<CoinInfo>(coinInfo);
    GameObject* store = Node("StoreButton", &coins->transform(), {105, 0}, {70, 70});
    AddButton(store, "button", [self] {
        if (LevelOverlayHandler* o = self.get_if()) o->OnClickStore();
    }, "FB8C00");
    // The store button doubles as the counter's plus sign, so the counter can show or hide it.
    coinInfo->plusIcon = engine::Ref<GameObject>(store);
    Label("Plus", &store->transform(), {0, 2}, {70, 70}, "+", 48);
    // Coins flying to the counter pass over everything of the bar.
    coinInfo->coinContainer = engine::Ref<GameObject>(Stretched("FlyingCoins", &root->transform()));

    // The balloons under the lives.
    auto balloon = [&](const char* name, const std::string& text) {
        // Hung from the middle of the top edge at y -180. With a height of 90 it spans -135 to
        // -225, which leaves 15 units below the 120-unit bar.
        GameObject* box = Node(name, &root->transform(), {-215, -kTopBarHeight - 60}, {360, 90}, {0.5f, 1});
        engine::Image* back = AddImage(box, "panel", "FFF8E1");
        back->type = engine::Image::Type::Sliced;
        engine::Text* label = Label("Text", &box->transform(), {0, 0}, {340, 80}, text, 32, "5D4037");
        // Back and text are separate graphics, and both have to be listed for the balloon to fade
        // as one. After the two calls below the list holds back, text, back, text.
        overlay->fadeTargets.emplace_back(back);
        overlay->fadeTargets.emplace_back(label);
        box->SetActive(false);
        return std::pair{box, label};
    };
    // Both balloons share one place, so they are meant to be shown one at a time. The text here is
    // only a starting value of the right width.
    auto [infiniteBox, infiniteText] = balloon("HeartTextBox", "00:00:00");
    overlay->heartTextBox = engine::Ref<GameObject>(infiniteBox);
    overlay->heartTextBoxDesc = engine::Ref<engine::Text>(infiniteText);
    auto [fullBox, fullText] = balloon("FullTextBox", "Lives are full!");
    (void)fullText;
    overlay->fullTextBox = engine::Ref<GameObject>(fullBox);
    return overlay;
}

LevelSceneHandler* BuildLevelPage(engine::Transform& pages, LevelOverlayHandler* overlay) {
    LoadTemplates();
    GameObject* pageObject = Stretched("LevelScene", &pages);
    // The page's references are set before its first activation (its Awake reads them).
    pageObject->SetActive(false);
    auto* page = pageObject->AddComponent<LevelSceneHandler>();
    engine::Ref<LevelSceneHandler> self(page);
    // Stored while the page is still inactive, so the overlay is available from its first
    // activation on.
    page->levelOverlay = engine::Ref<LevelOverlayHandler>(overlay);

    GameObject* tabs = Stretched("Tabs", &pageObject->transform());
    // The three tab roots are children of this one object, which lets the page move them together
    // or one by one.
    page->rtRoot = engine::Ref<RectTransform>(tabs->GetComponent<RectTransform>());

    // The store tab: coin packs and bundles.
    GameObject* storeTab = Stretched("StoreTab", &tabs->transform());
    page->rtStore = engine::Ref<RectTransform>(storeTab->GetComponent<RectTransform>());
    AddImage(Stretched("Back", &storeTab->transform()), "panel", "5D4037");
    Label("Title", &storeTab->transform(), {0, -200}, {700, 80}, "Store", 60, "FFE082", {0.5f, 1});
    GameObject* packs = Node("Packs", &storeTab->transform(), {0, 340}, {700, 10});
    // Each item gets its index, which is also its position in the page's list.
    for (int i = 0; i < kShopItems; ++i) page->shopItems.emplace_back(ShopItem::Create(packs->transform(), i));
    GameObject* bundles = Node("Bundles", &storeTab->transform(), {0, -190}, {700, 10});
    for (int i = 0; i < kBundleItems; ++i)
        page->bundleItems.emplace_back(ShopBundleItem::Create(bundles->transform(), i));

    // The map tab: background, the scrolling map, the marker and the map buttons.
    GameObject* levelTab = Stretched("LevelTab", &tabs->transform());
    page->rtLevel = engine::Ref<RectTransform>(levelTab->GetComponent<RectTransform>());
    GameObject* background = Stretched("Background", &levelTab->transform());
    auto* bg = background->AddComponent<LevelBgHandler>();
    // Current is made before Next, so the incoming picture is drawn over the outgoing one during a
    // fade.
    bg->currentBg = engine::Ref<engine::Image>(AddImage(Stretched("Current", &background->transform()), "bg_level_1"));
    bg->nextBg = engine::Ref<engine::Image>(AddImage(Stretched("Next", &background->transform()), "bg_level_1"));
    // Starts clear, the resting state LevelBgHandler returns to after each fade. Left opaque, it
    // would hide the current picture.
    bg->nextBg->SetColor({1, 1, 1, 0});
    page->levelBgHandler = engine::Ref<LevelBgHandler>(bg);

    GameObject* map = Stretched("Map", &levelTab->transform());
    // Mirrors the map vertically, so a list that lays its items downwards runs upwards on screen:
    // a child at local y -300 appears 300 above the centre. Whatever is placed inside is mirrored
    // too, unless it is flipped back.
    map->transform().SetLocalScale({1, -1, 1});
    // Takes the drags: a clear face over the whole tab.
    AddImage(map, nullptr, "FFFFFF00", true);
    auto contentObject = GameObject::Create("Content", map);
    auto* content = contentObject->AddComponent<RectTransform>();
    // The content hangs from the map's top edge, which the mirroring puts at the bottom of the
    // screen. The first chunk therefore stands at the bottom and later ones follow above it.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* layout = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    // Chunks keep their own width and are centred, while their height comes from the layout.
    // Forced expansion is off in both directions, so a short map is not pulled apart.
    layout->childControlWidth = false;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    contentObject->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // Sits on the same object as the clear image, so the drags that image receives reach the
    // scroll view.
    auto* scroll = map->AddComponent<OptimizedScrollRect>();
    scroll->m_Content = content;
    scroll->m_Horizontal = false;
    scroll->m_ScrollSensitivity = 60;
    page->levelScroll = engine::Ref<OptimizedScrollRect>(scroll);

    // The sign sits in the top of the marker's rect: the rect's height lifts it clear of the ball.
    GameObject* marker = Node("Marker", &levelTab->transform(), {0, 0}, {96, 84});
    // The rect runs from -42 to 42 and the sign, 56 high and centred at 14, from -14 to 42. The
    // lower 28 units stay empty. LevelMap uses the same height of 84 to work out how far to offset
    // the marker.
    AddImage(Node("Sign", &marker->transform(), {0, 14}, {96, 56}), "map_marker");
    marker->SetActive(false);
    // The marker waits here, hidden, until LevelMap::SetInfo moves it onto the chunk with the
    // current level.
    page->rtCharacter = engine::Ref<RectTransform>(marker->GetComponent<RectTransform>());

    GameObject* buttons = Stretched("MapButtons", &levelTab->transform());
    // Spans 290 to 378 from the centre. The overlay's bar is 668 wide around -50 and ends at 284,
    // so the two do not overlap.
    GameObject* settings = Node("Settings", &buttons->transform(), {334, -kTopBarHeight / 2}, {88, 88}, {0.5f, 1});
    AddButton(settings, "map_button_settings", OnPage(self, [](LevelSceneHandler& p) { p.OnClickSetting(); }));
    // Makes a button that reports itself: the page gets the clicked object and can tell from it
    // which button was pressed. The object is captured as a reference because the click may come
    // after it is gone.
    auto mapButton = [&](const char* name, const char* sprite, float x, float y) {
        GameObject* b = Node(name, &buttons->transform(), {x, y}, {100, 90}, {0.5f, 0});
        engine::Ref<GameObject> ref(b);
        AddButton(b, sprite, OnPage(self, [ref](LevelSceneHandler& p) { p.OnClickButton(ref.get_if()); }));
        return b;
    };
    // Not made with mapButton, because its click goes to the StarChestHandler on the object itself
    // and not to the page.
    GameObject* chest = Node("StarChest", &buttons->transform(), {-320, kTabBarHeight + 80}, {100, 90}, {0.5f, 0});
    auto* chestHandler = chest->AddComponent<StarChestHandler>();
    engine::Ref<StarChestHandler> chestRef(chestHandler);
    AddButton(chest, "map_button_chest", [chestRef] {
        if (StarChestHandler* c = chestRef.get_if()) c->OnClickStarChest();
    });
    GameObject* chestBar = Node("Progress", &chest->transform(), {0, -56}, {110, 26});
    AddImage(chestBar, "starchest_bar_back");
    engine::Image* chestFill = AddImage(Node("Fill", &chestBar->transform(), {0, 0}, {110, 26}), "starchest_bar");
    // A filled image shows only part of itself according to its fill amount, which lets the
    // handler draw progress without resizing it.
    chestFill->type = engine::Image::Type::Filled;
    chestHandler->progress = engine::Ref<engine::Image>(chestFill);
    chestHandler->textCount = engine::Ref<engine::Text>(Label("Count", &chestBar->transform(), {0, 0}, {110, 26}, "", 22));
    page->starchestHandler = engine::Ref<GameObject>(chest);
    // Must be assigned before the next steps, which take this button as parent for the badge and
    // the text. It stands 120 units above the chest, leaving room for the label under it.
    page->dailySpinButton = engine::Ref<GameObject>(mapButton("DailySpin", "map_button_spin", -320, kTabBarHeight + 200));
    GameObject* spinOn = Node("On", &page->dailySpinButton->transform(), {36, 30}, {30, 30});
    AddImage(spinOn, "heart");
    // The badge stays off until something switches it on through dailySpinOn.
    spinOn->SetActive(false);
    page->dailySpinOn = engine::Ref<GameObject>(spinOn);
    page->dailySpinNextText =
        engine::Ref<engine::Text>(Label("Next", &page->dailySpinButton->transform(), {0, -56}, {140, 30}, "", 24));
    page->starterBundleItemButton =
        engine::Ref<GameObject>(mapButton("StarterBundle", "map_button_bundle", 320, kTabBarHeight + 80));
    GameObject* piggy = mapButton("PiggyBank", "map_button_piggy", 320, kTabBarHeight + 200);
    // Added to a button from mapButton, so a click still goes to the page, while this component
    // looks after the label.
    auto* piggyItem = piggy->AddComponent<PiggyBankItem>();
    piggyItem->label = engine::Ref<engine::Text>(Label("Label", &piggy->transform(), {0, -56}, {140, 30}, "", 24));
    page->piggyBank = engine::Ref<PiggyBankItem>(piggyItem);
    GameObject* dataset = Node("Dataset", &buttons->transform(), {-300, -kTopBarHeight - 70}, {160, 80}, {0.5f, 1});
    AddButton(dataset, "button", OnPage(self, [](LevelSceneHandler& p) { p.OnClickDataset(); }), "455A64");
    page->datasetButton = engine::Ref<engine::Text>(Label("Text", &dataset->transform(), {0, 0}, {160, 80}, "", 22));
    // Hidden by default. The page holds only the text inside, so showing the button means reaching
    // its parent from there.
    dataset->SetActive(false);

    // The quest tab: the quest board in a scrolling list.
    GameObject* questTab = Stretched("QuestTab", &tabs->transform());
    page->rtEvent = engine::Ref<RectTransform>(questTab->GetComponent<RectTransform>());
    AddImage(Stretched("Back", &questTab->transform()), "panel", "283593");
    Label("Title", &questTab->transform(), {0, -200}, {700, 80}, "Quests", 60, "FFE082", {0.5f, 1});
    GameObject* list = Node("QuestList", &questTab->transform(), {0, -60}, {720, 900});
    // An invisible face over the list, so that drags between the quest entries scroll it too.
    AddImage(list, nullptr, "FFFFFF00", true);
    GameObject* questContent = Node("Content", &list->transform(), {0, 0}, {720, 900}, {0.5f, 1});
    // With anchor and pivot both at the top, a taller content grows downwards and its first entry
    // stays in place.
    questContent->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    auto* questScroll = list->AddComponent<engine::ScrollRect>();
    // The content must be a child of the scroll object, so that moving it scrolls the quests
    // relative to the list.
    questScroll->content = engine::Ref<RectTransform>(questContent->GetComponent<RectTransform>());
    questScroll->horizontal = false;
    page->eventScroll = engine::Ref<engine::ScrollRect>(questScroll);
    page->questHandler = engine::Ref<QuestHandler>(QuestHandler::Create(questContent->transform()));

    // The tab bar.
    GameObject* bar = Node("TabBar", &pageObject->transform(), {0, kTabBarHeight / 2}, {768, kTabBarHeight}, {0.5f, 0});
    // Three tabs of 256 fill the bar's 768 exactly, with centres at -256, 0 and 256. The bar's
    // centre lies at half its height, so its lower edge meets the bottom of the screen.
    auto* group = bar->AddComponent<engine::ToggleGroup>();
    engine::Toggle* store = Tab("Store", &bar->transform(), -256, "tab_store", group);
    engine::Toggle* mapTab = Tab("Map", &bar->transform(), 0, "tab_map", group);
    engine::Toggle* quests = Tab("Quests", &bar->transform(), 256, "tab_quest", group);
    // The map is the tab shown first. It is lit without notifying and before the listeners are
    // added, so building the page does not count as a click on the tab.
    mapTab->SetIsOnWithoutNotify(true);
    // A switch of tabs changes two toggles, one going off and one going on. Testing for on makes
    // the page react once, to the tab that was chosen.
    store->onValueChanged.AddListener([self](bool on) {
        if (LevelSceneHandler* p = self.get_if(); p && on) p->OnClickStore();
    });
    mapTab->onValueChanged.AddListener([self](bool on) {
        if (LevelSceneHandler* p = self.get_if(); p && on) p->OnClickLevel();
    });
    quests->onValueChanged.AddListener([self](bool on) {
        if (LevelSceneHandler* p = self.get_if(); p && on) p->OnClickEvent();
    });
    // With the toggles in hand the page can light the right tab itself when the change does not
    // come from the bar.
    page->toggleStore = engine::Ref<engine::Toggle>(store);
    page->toggleLevelMap = engine::Ref<engine::Toggle>(mapTab);
    page->toggleQuest = engine::Ref<engine::Toggle>(quests);
    // The page is still inactive here, so the caller has to activate it once everything it needs
    // is in place.
    return page;
}

}  // namespace LevelMapView
