/*
 * Turns the play overlay's template into live components and puts the result in the board's hands.
 * RegisterTypes gives the UI templates a builder for each component type, which adds the component
 * and declares its member keys; path callbacks then fill the references. LoadTemplates registers
 * before it loads, and Create instantiates the overlay, replaces the bare overlay and booster bar
 * held by the GameManager, and attaches the board-space effects. Builders may run with a null
 * owner to check a template, so they work through references that can be empty.
 */
#include "screens/play/PlayOverlayView.h"

#include <string>

#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Value.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "metagame/ItemButton.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/play/MissionHandler.h"
#include "screens/play/MoveHandler.h"
#include "screens/play/ScoreHandler.h"
#include "screens/play/StarHandler.h"
#include "screens/uikit/ActiveWhen.h"
#include "screens/uikit/ButtonCommon.h"
#include "screens/uikit/EventDispatcher.h"
#include "screens/uikit/SafeAreaControl.h"
#include "screens/uikit/ScaleFitter.h"
#include "screens/uikit/TextTypingEffect.h"
#include "screens/uikit/ToogleHandler.h"
#include "screens/uikit/WordText.h"

using engine::GameObject;
using engine::UiTemplates;
using Members = engine::UiTemplates::Members;

namespace {

// Adds T when building; only reads the members when checking.
template <typename T>
engine::Ref<T> Add(GameObject* owner) {
    // A null owner gives an empty reference instead of an error, which is why the code using the
    // result resolves it with get_if before writing.
    return engine::Ref<T>(owner ? owner->AddComponent<T>() : nullptr);
}

// An object reference member: a path from the component's object.
template <typename T>
void Object(Members& m, const char* key, engine::Ref<T> self, engine::Ref<GameObject> T::*member) {
    // The callback holds a reference and a member pointer, not a raw component pointer, so it
    // writes nothing if the component was never made or is gone by the time the path resolves.
    m.Path(key, [self, member](GameObject* o) {
        if (T* s = self.get_if()) (s->*member) = engine::Ref<GameObject>(o);
    });
}

// A list member written as paths under numbered keys: key0, key1...
template <typename T>
void Objects(Members& m, const std::string& key, int count, engine::Ref<T> self,
             std::vector<engine::Ref<GameObject>> T::*member) {
    // The number in the key is the slot in the list, and gaps are kept. With count 4 and only keys
    // 0 and 2 present, the list grows to three entries and entry 1 stays an empty reference, so
    // code reading the list must allow for empty slots.
    for (int i = 0; i < count; ++i) {
        const std::string k = key + std::to_string(i);
        if (!m.Has(k)) continue;
        m.Path(k, [self, member, i](GameObject* o) {
            if (T* s = self.get_if()) {
                auto& list = s->*member;
                // Growing on demand makes the result independent of the order in which the paths
                // resolve, and never shrinks a list that is already longer.
                if (list.size() <= static_cast<size_t>(i)) list.resize(static_cast<size_t>(i) + 1);
                list[static_cast<size_t>(i)] = engine::Ref<GameObject>(o);
            }
        });
    }
}

// A component reference member: the component of that type on the object at the path.
template <typename T, typename C>
void ComponentOf(Members& m, const char* key, engine::Ref<T> self, engine::Ref<C> T::*member) {
    // An object without a C, or no object at all, stores an empty reference, so a wrong path shows
    // up only where the member is used.
    m.Path(key, [self, member](GameObject* o) {
        if (T* s = self.get_if()) (s->*member) = engine::Ref<C>(o ? o->GetComponent<C>() : nullptr);
    });
}

// For component types that take nothing from the template: the members are ignored and the
// component is just added.
template <typename T>
void Plain(const char* type) {
    UiTemplates::RegisterComponentType(type, [](GameObject* owner, Members&) { Add<T>(owner); });
}

// A button's click runs `action` on the overlay.
void Click(Members& m, const char* key, engine::Ref<PlayOverlayHandler> self, void (PlayOverlayHandler::*action)()) {
    // The Button must already be on the object when this path resolves; without one no listener is
    // added and the key has no effect. The overlay is looked up again at each click, so a click
    // after its destruction does nothing.
    m.Path(key, [self, action](GameObject* o) {
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->onClick.AddListener([self, action] {
            if (PlayOverlayHandler* s = self.get_if()) (s->*action)();
        });
    });
}

}  // namespace

void PlayOverlayView::RegisterTypes() {
    // LoadTemplates calls this each time, so the flag keeps the builders from being registered
    // twice. It is not reset, so the registration lasts for the whole run.
    static bool registered = false;
    if (registered) return;
    registered = true;

    UiTemplates::RegisterComponentType("PlayOverlayHandler", [](GameObject* owner, Members& m) {
        auto self = Add<PlayOverlayHandler>(owner);
        using P = PlayOverlayHandler;
        Object<P>(m, "textTitle", self, &P::textTitle);
        Object<P>(m, "shuffle", self, &P::shuffle);
        Object<P>(m, "rtCanvasAboveGameBoard", self, &P::rtCanvasAboveGameBoard);
        Object<P>(m, "imageShuffle", self, &P::imageShuffle);
        // Reads up to four keys, maskForm0 to maskForm3.
        Objects<P>(m, "maskForm", 4, self, &P::maskForms);
        m.Path("missionHandler", [self](GameObject* o) {
            if (P* s = self.get_if()) s->missionHandler = engine::Ref<MissionHandler>(o->GetComponent<MissionHandler>());
        });
        m.Path("scoreHandler", [self](GameObject* o) {
            if (P* s = self.get_if()) s->scoreHandler = engine::Ref<ScoreHandler>(o->GetComponent<ScoreHandler>());
        });
        Click(m, "pause", self, &P::OnClickPause);
        Click(m, "coin", self, &P::OnClickCoin);
        Click(m, "tapToSkip", self, &P::OnClickTapToSkip);
        Object<P>(m, "tapToSkipButton", self, &P::tapToSkipButton);
    });
    UiTemplates::RegisterComponentType("MissionHandler", [](GameObject* owner, Members& m) {
        auto self = Add<MissionHandler>(owner);
        // Same slot rule as Objects, but the list holds MissionItem components, so it is written
        // out here. An object without a MissionItem is skipped before the resize and does not
        // lengthen the list.
        for (int i = 0; i < MissionHandler::MAX_COUNT; ++i) {
            const std::string key = "item" + std::to_string(i);
            if (!m.Has(key)) continue;
            m.Path(key, [self, i](GameObject* o) {
                MissionHandler* s = self.get_if();
                auto* item = o ? o->GetComponent<MissionItem>() : nullptr;
                if (!s || !item) return;
                if (s->missionItems.size() <= static_cast<size_t>(i)) s->missionItems.resize(static_cast<size_t>(i) + 1);
                s->missionItems[static_cast<size_t>(i)] = engine::Ref<MissionItem>(item);
            });
        }
    });
    UiTemplates::RegisterComponentType("MissionItem", [](GameObject* owner, Members& m) {
        auto self = Add<MissionItem>(owner);
        using I = MissionItem;
        Object<I>(m, "score", self, &I::score);
        Object<I>(m, "mission", self, &I::mission);
        Object<I>(m, "imageIcon", self, &I::imageIcon);
        Object<I>(m, "textCount", self, &I::textCount);
        Object<I>(m, "scoreText", self, &I::scoreText);
        Object<I>(m, "completeIcon", self, &I::completeIcon);
        Object<I>(m, "animator", self, &I::animator);
    });
    UiTemplates::RegisterComponentType("MoveHandler", [](GameObject* owner, Members& m) {
        auto self = Add<MoveHandler>(owner);
        Object<MoveHandler>(m, "textMove", self, &MoveHandler::textMove);
    });
    UiTemplates::RegisterComponentType("ScoreHandler", [](GameObject* owner, Members& m) {
        auto self = Add<ScoreHandler>(owner);
        Object<ScoreHandler>(m, "imageProgress", self, &ScoreHandler::imageProgress);
        Object<ScoreHandler>(m, "scoreText", self, &ScoreHandler::scoreText);
        Objects<ScoreHandler>(m, "star", 3, self, &ScoreHandler::stars);
    });
    UiTemplates::RegisterComponentType("ButtonCommon", [](GameObject* owner, Members& m) {
        auto self = Add<ButtonCommon>(owner);
        using T = ButtonCommon::ButtonType;
        // The value is read into a local before the component is looked up, so the key is still
        // read when there is no component to store it in. The SafeAreaControl, ActiveWhen and
        // ItemButton builders follow the same order.
        T type = T::DEFAULT;
        m.Enum("buttonType", type, {{"DEFAULT", T::DEFAULT}, {"SELECT", T::SELECT}, {"ITEM", T::ITEM}});
        if (ButtonCommon* s = self.get_if()) s->buttonType = type;
        Object<ButtonCommon>(m, "selectForm", self, &ButtonCommon::selectForm);
    });
    UiTemplates::RegisterComponentType("SafeAreaControl", [](GameObject* owner, Members& m) {
        auto self = Add<SafeAreaControl>(owner);
        using L = SafeAreaControl::Location;
        L location = L::TOP;
        float offset = 0;
        m.Enum("location", location, {{"TOP", L::TOP}, {"BOTTOM", L::BOTTOM}});
        m.Float("offset", offset);
        if (SafeAreaControl* s = self.get_if()) {
            s->location = location;
            s->offset = offset;
        }
    });
    UiTemplates::RegisterComponentType("ActiveWhen", [](GameObject* owner, Members& m) {
        auto self = Add<ActiveWhen>(owner);
        bool cheat = false, develop = false, editor = false;
        m.Bool("isCheat", cheat);
        m.Bool("isDevelop", develop);
        m.Bool("isEditor", editor);
        if (ActiveWhen* s = self.get_if()) {
            s->isCheat = cheat;
            s->isDevelop = develop;
            s->isEditor = editor;
        }
    });
    Plain<ScaleFitter>("ScaleFitter");
    UiTemplates::RegisterComponentType("ToogleHandler", [](GameObject* owner, Members& m) {
        auto self = Add<ToogleHandler>(owner);
        Object<ToogleHandler>(m, "on", self, &ToogleHandler::On);
        Object<ToogleHandler>(m, "off", self, &ToogleHandler::Off);
    });
    UiTemplates::RegisterComponentType("WordText", [](GameObject* owner, Members& m) {
        auto self = Add<WordText>(owner);
        Object<WordText>(m, "image", self, &WordText::image);
    });
    UiTemplates::RegisterComponentType("TextTypingEffect", [](GameObject* owner, Members& m) {
        auto self = Add<TextTypingEffect>(owner);
        Object<TextTypingEffect>(m, "text", self, &TextTypingEffect::text);
    });
    UiTemplates::RegisterComponentType("Animator", [](GameObject* owner, Members& m) {
        // The controller name is read before the owner test so that a checking run sees the key
        // too. A controller that fails to load is only logged: the Animator stays on the object,
        // and with no name given no load is tried.
        std::string controller;
        m.String("controller", controller);
        if (!owner) return;
        auto* animator = owner->AddComponent<engine::Animator>();
        if (!controller.empty() && !animator->SetController(controller))
            engine::Log::Error("PlayOverlayView : no animations/" + controller + ".json");
    });
    Plain<EventDispatcher>("EventDispatcher");
    Plain<StarHandler>("StarHandler");
    UiTemplates::RegisterComponentType("ItemHandler", [](GameObject* owner, Members& m) {
        auto self = Add<ItemHandler>(owner);
        using H = ItemHandler;
        // A button's slot comes from its key, while the booster it stands for comes from the
        // ItemButton's own type, so the two are set separately in the template.
        for (int i = 0; i < ItemHandler::MAX_GAME_ITEM; ++i) {
            const std::string key = "itemButton" + std::to_string(i);
            if (!m.Has(key)) continue;
            // Each button's click goes to the bar, which finds its booster by the button's type.
            m.Path(key, [self, i](GameObject* o) {
                H* s = self.get_if();
                auto* item = o ? o->GetComponent<ItemButton>() : nullptr;
                if (!s || !item) return;
                if (s->itemButtons.size() <= static_cast<size_t>(i)) s->itemButtons.resize(static_cast<size_t>(i) + 1);
                s->itemButtons[static_cast<size_t>(i)] = engine::Ref<ItemButton>(item);
                // The listener keeps references to both the bar and the button and resolves them
                // at click time, so a click reaches the bar only while both still exist. An item
                // without a Button keeps its slot but cannot be clicked.
                if (auto* button = o->GetComponent<engine::Button>())
                    button->onClick.AddListener([self, ref = engine::Ref<ItemButton>(item)] {
                        H* bar = self.get_if();
                        if (bar && ref.get_if()) bar->OnClickItem(ref.get_if());
                    });
            });
        }
        ComponentOf<H>(m, "itemIcon", self, &H::itemIcon);
        ComponentOf<H>(m, "itemTitle", self, &H::itemTitle);
        ComponentOf<H>(m, "itemDesc", self, &H::itemDesc);
        Object<H>(m, "itemExplainForm", self, &H::itemExplainForm);
        Object<H>(m, "maskRoot", self, &H::maskRoot);
    });
    UiTemplates::RegisterComponentType("ItemButton", [](GameObject* owner, Members& m) {
        auto self = Add<ItemButton>(owner);
        using B = ItemButton;
        // NONE is not among the names below, so it marks a button whose type was not set by the
        // template.
        GAME_ITEM type = GAME_ITEM::NONE;
        m.Enum("itemType", type,
               {{"HAMMER", GAME_ITEM::HAMMER},
                {"SWIPE", GAME_ITEM::SWIPE},
                {"VERTICAL", GAME_ITEM::VERTICAL},
                {"HORIZONTAL", GAME_ITEM::HORIZONTAL}});
        if (B* s = self.get_if()) s->type = type;
        Object<B>(m, "contents", self, &B::contents);
        ComponentOf<B>(m, "itemCount", self, &B::itemCount);
        Object<B>(m, "countRoot", self, &B::countRoot);
        Object<B>(m, "plusIcon", self, &B::plusIcon);
        Object<B>(m, "lockIcon", self, &B::lockIcon);
        ComponentOf<B>(m, "unlockExplain", self, &B::unlockExplain);
        ComponentOf<B>(m, "icon", self, &B::icon);
        ComponentOf<B>(m, "bg", self, &B::bg);
        Object<B>(m, "tutorial", self, &B::tutorial);
        ComponentOf<B>(m, "tutorialAnimator", self, &B::tutorialAnimator);
        ComponentOf<B>(m, "canvasForTutorial", self, &B::canvasForTutorial);
        Object<B>(m, "infiniteIconInCount", self, &B::infiniteIconInCount);
        Object<B>(m, "select", self, &B::select);
        ComponentOf<B>(m, "canvasForCount", self, &B::canvasForCount);
        Object<B>(m, "textBalloon", self, &B::textBalloon);
    });
}

// The boosters' animations and the tap marker play over the board in its world space, so they
// are board templates rather than parts of the overlay's UI tree.
void PlayOverlayView::CreateItemEffects(ItemHandler& bar) {
    // The order matters: name i fills itemAnimator[i], so it has to match the bar's own booster
    // order. The loop below runs to itemAnimator's size, which therefore must not exceed
    // MAX_GAME_ITEM.
    static constexpr const char* kRigs[ItemHandler::MAX_GAME_ITEM] = {"ItemHammer", "ItemGlove", "ItemRocket",
                                                                      "ItemSkateboard"};
    auto root = GameObject::Create("ItemEffects");
    for (size_t i = 0; i < bar.itemAnimator.size(); ++i) {
        // A rig whose template is not loaded is skipped and its animator slot stays as it was, so
        // the other boosters still get theirs.
        if (!engine::Templates::Has(kRigs[i])) continue;
        engine::Ref<GameObject> rig = engine::Templates::Instantiate(kRigs[i], &root->transform());
        if (rig) bar.itemAnimator[i] = engine::Ref<engine::Animator>(rig->GetComponent<engine::Animator>());
    }
    if (engine::Templates::Has("ItemPoint"))
        if (engine::Ref<GameObject> point = engine::Templates::Instantiate("ItemPoint", &root->transform()))
            bar.pointImage = point;
}

bool PlayOverlayView::LoadTemplates() {
    RegisterTypes();
    bool ok = UiTemplates::Load(PlayOverlayHandler::kName);
    // Load stands to the left of && so that the second template is loaded even when the first one
    // failed; the result is true only if both succeeded.
    ok = UiTemplates::Load(WordText::TEMPLATE) && ok;
    return ok;
}

PlayOverlayHandler* PlayOverlayView::Create(GameManager& gm, ItemHandler* items,
                                            engine::Transform* overlayParent) {
    // A template that is already present skips the loading, so making the overlay again for
    // another level costs only the instantiation.
    if (!engine::Templates::Has(PlayOverlayHandler::kName) && !LoadTemplates()) return nullptr;
    engine::Ref<GameObject> view = engine::Templates::Instantiate(PlayOverlayHandler::kName, overlayParent);
    auto* overlay = view ? view->GetComponent<PlayOverlayHandler>() : nullptr;
    // This check comes before anything on the GameManager is touched, so on failure the bare
    // overlay and its bar are left as they were. The half-made view is destroyed so that it does
    // not linger under the parent.
    if (!overlay) {
        engine::Log::Error("PlayOverlayView : the \"PlayOverlay\" template has no PlayOverlayHandler");
        if (view) GameObject::Destroy(view.get());
        return nullptr;
    }
    // The template's booster bar, with its buttons, takes the place of the bare one the board
    // was made with; without one the bare bar stays.
    ItemHandler* bar = view->GetComponentInChildren<ItemHandler>(true);
    if (PlayOverlayHandler* bare = gm.playOverlayHandler.get_if()) {
        // A bar passed by the caller wins over the one the bare overlay holds. It has to be read
        // here, before the bare overlay is destroyed.
        if (!items) items = bare->itemHandler.get_if();
        if (bar) {
            if (ItemHandler* old = bare->itemHandler.get_if()) GameObject::Destroy(old);
            if (items && items != bar) GameObject::Destroy(items);
        } else {
            // With no bar in the template the old object lives on for the sake of its bar, so it
            // takes that name. Destroy below is given the overlay component, not the object.
            bare->gameObject().SetName("ItemHandler");
        }
        GameObject::Destroy(bare);
    }
    // After this, items is the one bar in use: the template's if it has one, otherwise the
    // caller's or the bare overlay's, and possibly null. Effects are made only for the template's
    // bar.
    if (bar) {
        items = bar;
        CreateItemEffects(*bar);
    }
    gm.itemHandler = engine::Ref<ItemHandler>(items);
    // Re-enabled with its booster bar set, so it follows the bar's events too.
    view->SetActive(false);
    // The bar has to be set while the view is inactive, as enabling is when the overlay connects
    // to it. The GameManager gets the new overlay in both cases, including when the view stays
    // hidden under a parent.
    overlay->itemHandler = engine::Ref<ItemHandler>(items);
    gm.playOverlayHandler = engine::Ref<PlayOverlayHandler>(overlay);
    if (overlayParent) return overlay;
    // Without a parent the view enters by itself: it is activated first so that OnDidEnter runs on
    // an enabled overlay, and the empty Value stands for no parameter.
    view->SetActive(true);
    overlay->OnDidEnter(engine::Value());
    return overlay;
}
