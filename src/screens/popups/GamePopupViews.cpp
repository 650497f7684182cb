/*
 * Builds the game popups in code. Each Build function makes a shell of mask, sliding root and
 * card, hangs labels, buttons and other parts on it, and stores Refs to the parts its handler
 * works with in the handler's fields. MakeShell creates the handler component, so a builder can
 * bind clicks and fill fields after that call but not before. Texts and pictures whose Refs a
 * handler holds are starting values that it can replace. Clicks travel through Call and CallBool,
 * which do nothing once the handler is gone.
 */
#include "screens/popups/GamePopupViews.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "metagame/AddBoosterItem.h"
#include "metagame/AddBoosterPopupHandler.h"
#include "metagame/AddHeartPopupHandler.h"
#include "metagame/BoosterWidget.h"
#include "metagame/CoinInfo.h"
#include "metagame/ItemManager.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/QuestPopupHandler.h"
#include "screens/play/MissionItemBase.h"
#include "screens/play/StarHandler.h"
#include "screens/popups/AlertPopupHandler.h"
#include "screens/popups/BundleItemPopupHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "screens/popups/ClearPopupHandler.h"
#include "screens/popups/ContinuePopupHandler.h"
#include "screens/popups/EpisodeClearPopupHandler.h"
#include "screens/popups/ErrorPopupHandler.h"
#include "screens/popups/ExitPopupHandler.h"
#include "screens/popups/FailPopupHandler.h"
#include "screens/popups/PausePopupHandler.h"
#include "screens/popups/PiggyBankPopupHandler.h"
#include "screens/popups/PlaceholderPopup.h"
#include "screens/popups/PopupAnimation.h"
#include "screens/popups/QuitPopupHandler.h"
#include "screens/popups/ReadyPopupHandler.h"
#include "screens/popups/RewardItem.h"
#include "screens/popups/SettingPopupHandler.h"
#include "screens/popups/StarChestPopupHandler.h"
#include "screens/popups/StartPopup.h"
#include "screens/popups/UnlockQuestPopup.h"
#include "screens/uikit/ButtonCommon.h"
#include "screens/uikit/EventDispatcher.h"
#include "screens/uikit/TextTypingEffect.h"

using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Vector2;

namespace {

// The popups sit one above another from this order on (the popup manager lifts each new one).
constexpr int kPopupOrder = 20;
// Cards differ in height but share this width. Its half, 320, is the side edge that the close
// buttons hang over: centred at x 290 and 84 wide, they reach 332.
constexpr float kCardWidth = 640;

// A string that does not parse gives white instead of an error, so a mistyped colour shows up as a
// white part. Eight digits carry the alpha last: in "000000CC" the CC is 204 of 255, or 80%.
engine::Color Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color::white);
}

// Positions count from the parent's centre with y upwards: a card 760 high has its top edge at y
// 380 and its bottom at -380. The returned pointer is borrowed. The local handle ends with this
// function, so callers rely on the parent to keep the object.
GameObject* Node(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    auto o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

// Meant for layers and groups. The rect follows the parent's, so parts placed inside with Node
// keep the same centre as if they sat on the parent itself, and the whole group can be shown or
// hidden at once.
GameObject* Stretched(const std::string& name, GameObject* parent) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o.get();
}

// An empty sprite name leaves the image without a sprite, which serves both the flat dimming
// layers and the pictures that a handler fills in later. Pass `sliced` for faces drawn at sizes
// other than their art's, so that the borders are not stretched with the middle.
Image* AddImage(GameObject* o, const std::string& sprite, const char* color = "FFFFFF", bool sliced = false) {
    auto* image = o->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(Hex(color));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

// Texts start out centred and wrapping. A caller that needs something else changes the returned
// component, as PriceFace does with the alignment and BuildAddHeart with rich text.
Text* AddText(GameObject* o, const std::string& text, float size, const char* color) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(Hex(color));
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = true;
    return t;
}

// Returns the Text and not its object, so a caller can store it in a handler or switch off its
// raycast target in the same statement.
Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, const char* color) {
    return AddText(Node(name, parent, pos, size), text, fontSize, color);
}

// The face image sits on the button's own object and the caption in a stretched child named
// "Label". That name is a contract: MakeOffer, PriceFace, BuildClear and BuildAddHeart find the
// child by it, so renaming it here breaks them.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       const std::string& label, const char* color, std::function<void()> onClick) {
    GameObject* o = Node(name, parent, pos, size);
    Image* face = AddImage(o, "button", color, true);
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = Ref<engine::Graphic>(face);
    button->onClick.AddListener(std::move(onClick));
    // The font size follows the height: a button 110 high gets 46.2, a close button of 84 gets
    // 35.28.
    Text* t = AddText(Stretched("Label", o), label, size.y * 0.42f, "FFFFFF");
    // Taps should land on the face, which is the button's target graphic, and not on the caption
    // lying over it.
    t->raycastTarget = false;
    return o;
}

// A switch that is on while its sound is off: a round box with a cross while on.
engine::Toggle* MakeToggle(const std::string& name, GameObject* parent, Vector2 pos, const std::string& label,
                           std::function<void(bool)> onChange) {
    // Neither caption changes with the state; the cross alone tells it. The callback therefore
    // gets true when the cross appears, that is when the player switches the thing off, and
    // handlers have to read the value in that sense.
    GameObject* o = Node(name, parent, pos, {150, 150});
    Image* box = AddImage(o, "toggle", "43A047", true);
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->targetGraphic = Ref<engine::Graphic>(box);
    Label("Label", o, {0, 8}, {150, 60}, label, 30, "FFFFFF")->raycastTarget = false;
    Label("State", o, {0, -40}, {150, 40}, "on", 24, "E8F5E9")->raycastTarget = false;
    // Made after both labels so that the cross lies over them, the word "on" included.
    GameObject* off = Node("Off", o, {0, 0}, {150, 150});
    Image* cross = AddImage(off, "toggle_off", "FFFFFF");
    cross->raycastTarget = false;
    toggle->graphic = Ref<engine::Graphic>(cross);
    toggle->onValueChanged.AddListener(std::move(onChange));
    return toggle;
}

// Borrowed pointers to the parts of a fresh popup, with which the builder finishes its work. The
// struct is gone when the builder returns, so whatever must last is copied into Refs on the
// handler or the animation.
struct Shell {
    GameObject* popup = nullptr;
    GameObject* root = nullptr;  // moved by the animation
    GameObject* card = nullptr;  // the dialog's parts sit on it
    Image* bg = nullptr;
    Text* title = nullptr;
    PopupAnimation* animation = nullptr;
};

// The popup object with its handler, the mask, the sliding root and its card.
template <typename H>
Shell MakeShell(engine::Transform& parent, const std::string& name, Vector2 cardSize,
                const std::string& title, H** handler, const char* cardColor = "FFF8E1") {
    // H is deduced from the handler pointer passed in, and the new component is written back
    // through it. Builders start with a null pointer and may use it only after this call.
    Shell s;
    auto popup = GameObject::Create(name, &parent);
    s.popup = popup.get();
    s.popup->AddComponent<engine::RectTransform>()->Stretch();
    // A drawing unit of its own, so the popup manager can lift it over the popup below.
    auto* canvas = s.popup->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kPopupOrder;
    *handler = s.popup->AddComponent<H>();

    // Made before the root so that the card lies over it, and kept outside the root so that it
    // stays put while the root slides. It keeps its raycast target, so taps beside the card stop
    // at the mask.
    GameObject* mask = Stretched("Mask", s.popup);
    Image* maskImage = AddImage(mask, "", "000000CC");  // no sprite: one flat colour
    s.root = Stretched("Root", s.popup);
    s.card = Node("Card", s.root, {0, 0}, cardSize);
    s.bg = AddImage(s.card, "popup_card", cardColor, true);
    // The title's ribbon takes no clicks: the close button overlaps its end.
    AddImage(Node("Ribbon", s.card, {0, cardSize.y * 0.5f - 10}, {kCardWidth * 0.8f, 110}), "popup_ribbon")
        ->raycastTarget = false;
    // The title is 480 wide and ends at x 240, clear of a close button, whose left edge is at 290
    // - 42 = 248. The ribbon, 512 wide, ends at 256 and does reach under it. The title's centre
    // lies 4 above the ribbon's.
    s.title =
        Label("Title", s.card, {0, cardSize.y * 0.5f - 6}, {kCardWidth * 0.75f, 90}, title, 52, "FFFFFF");

    // Added after its parts so its creation measures the card.
    s.animation = s.popup->AddComponent<PopupAnimation>();
    s.animation->_root = Ref<engine::RectTransform>(s.root->GetComponent<engine::RectTransform>());
    // Handed over separately because the mask is no child of the root and does not move with it.
    s.animation->maskImage = Ref<Image>(maskImage);
    s.animation->bg = Ref<Image>(s.bg);
    return s;
}

// One slot with two faces over the same area: "Mission" with an icon and a count, and "Score" with
// a caption and a value. Both are active as built and the item gets a Ref to each, so the code
// that fills the slot has to hide the one it does not need.
MissionItemBase* MakeGoal(GameObject* parent, const std::string& name, Vector2 pos) {
    GameObject* o = Node(name, parent, pos, {120, 140});
    AddImage(o, "goal_slot", "FFFFFF", true)->raycastTarget = false;
    auto* goal = o->AddComponent<MissionItemBase>();
    GameObject* face = Stretched("Mission", o);
    GameObject* icon = Node("Icon", face, {0, 14}, {88, 88});
    // The goal's picture comes later; keeping the aspect lets art of another shape fit the 88 x 88
    // box undistorted.
    AddImage(icon, "")->preserveAspect = true;
    GameObject* count = Node("Count", face, {0, -50}, {120, 40});
    AddText(count, "0", 32, "5D4037");
    GameObject* score = Stretched("Score", o);
    Label("Label", score, {0, 24}, {120, 40}, "SCORE", 24, "8D6E63");
    GameObject* scoreText = Node("Value", score, {0, -20}, {120, 50});
    AddText(scoreText, "0", 30, "5D4037");
    // The tick for a goal that is met, hidden at first. Centred at 40, 50 and 48 wide, it reaches
    // x 64 and y 74, so it sticks out 4 past the slot's edges at 60 and 70.
    GameObject* done = Node("Done", o, {40, 50}, {48, 48});
    AddImage(done, "checkmark", "FFFFFF");
    done->SetActive(false);
    goal->mission = Ref<GameObject>(face);
    goal->imageIcon = Ref<GameObject>(icon);
    goal->textCount = Ref<GameObject>(count);
    goal->score = Ref<GameObject>(score);
    goal->scoreText = Ref<GameObject>(scoreText);
    goal->completeIcons.emplace_back(done);
    return goal;
}

// Up to four goal slots in a row centred at y; the shown ones stay centred together.
std::vector<Ref<MissionItemBase>> MakeGoals(GameObject* parent, float y) {
    // Four slots of 120 with three gaps of 20 take 540 of the row's 560. With two slots shown the
    // pair takes 260 and runs from -130 to 130.
    GameObject* row = Node("Goals", parent, {0, y}, {560, 140});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    // With forced expansion the slots would share out the row's spare width and drift apart
    // instead of standing 20 from each other.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    std::vector<Ref<MissionItemBase>> goals;
    // The position stays zero because the layout group places the slots. Four are made whatever
    // the level needs; hiding the spare ones takes them out of the row.
    for (int i = 0; i < 4; ++i) goals.emplace_back(MakeGoal(row, "Goal" + std::to_string(i), {0, 0}));
    return goals;
}

// The three pre-level boosters in order: rainbow, line, bomb. Each is a toggle: its background
// tells selected from not, its badge the count or a plus, a padlock covers it while locked.
std::vector<Ref<BoosterWidget>> MakeBoosters(GameObject* parent, float y) {
    // The two arrays run in parallel by index, and the returned list keeps their order.
    // FailPopupHandler builds its replay flags by walking that list, so swapping entries here
    // changes which booster each flag stands for.
    static const BOOSTER_ITEM kTypes[] = {BOOSTER_ITEM::BOOSTER_RAINBOW, BOOSTER_ITEM::BOOSTER_LINE,
                                          BOOSTER_ITEM::BOOSTER_BOMB};
    static const char* const kNames[] = {"BoosterRainbow", "BoosterLine", "BoosterBomb"};
    std::vector<Ref<BoosterWidget>> widgets;
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x -170, 0 and 170; with a width of 140 that leaves gaps of 30.
        GameObject* o = Node(kNames[i], parent, {-170.f + 170.f * static_cast<float>(i), y}, {140, 140});
        Image* face = AddImage(o, BoosterWidget::kBg, "FFFFFF", true);
        auto* toggle = o->AddComponent<engine::Toggle>();
        toggle->targetGraphic = Ref<engine::Graphic>(face);
        auto* press = o->AddComponent<ButtonCommon>();
        press->buttonType = ButtonCommon::ButtonType::ITEM;
        auto* widget = o->AddComponent<BoosterWidget>();
        widget->itemType = kTypes[i];
        widget->imageBg = Ref<Image>(face);
        widget->toggle = Ref<engine::Toggle>(toggle);
        widget->buttonCommon = Ref<ButtonCommon>(press);

        // The face of an open booster: the icon with a badge in its lower right corner. "Count"
        // and "Add" share that one place, so they are alternatives; the plus starts hidden and the
        // count shown.
        GameObject* unlock = Node("Unlock", o, {0, 0}, {140, 140});
        Image* icon = AddImage(Node("Icon", unlock, {0, 4}, {104, 104}), "");
        icon->raycastTarget = false;
        GameObject* count = Node("Count", unlock, {46, -46}, {52, 52});
        AddImage(count, "count_badge")->raycastTarget = false;
        Text* countText = Label("Text", count, {0, 0}, {52, 52}, "0", 28, "FFFFFF");
        GameObject* add = Node("Add", unlock, {46, -46}, {52, 52});
        AddImage(add, "booster_badge_add")->raycastTarget = false;
        Label("Text", add, {0, 2}, {52, 52}, "+", 36, "FFFFFF")->raycastTarget = false;
        // A child of the slot itself and not of "Unlock", so the tick is switched on its own. It
        // takes the upper left corner, opposite the badges.
        GameObject* select = Node("Selected", o, {-46, 46}, {48, 48});
        AddImage(select, "checkmark")->raycastTarget = false;

        // The last child, so it covers the open face and the tick. Its images take no raycasts, so
        // a tap on a locked slot still lands on the slot's face, and the toggle's listener passes
        // it on to the widget.
        GameObject* lock = Node("Lock", o, {0, 0}, {140, 140});
        AddImage(lock, "booster_lock", "FFFFFFD9", true)->raycastTarget = false;
        // The same icon place as on the open face, but dimmed: the alpha 66 is 102 of 255, or 40%.
        Image* lockedIcon = AddImage(Node("Icon", lock, {0, 4}, {104, 104}), "", "FFFFFF66");
        lockedIcon->raycastTarget = false;
        AddImage(Node("Padlock", lock, {0, 0}, {60, 60}), "icon_lock")->raycastTarget = false;

        // imageIcon is the picture on the open face and unlockImageIcon the dimmed one under the
        // padlock. Neither has a sprite yet, so both must be filled for the slot to look right in
        // either state.
        widget->imageIcon = Ref<Image>(icon);
        widget->unlockImageIcon = Ref<Image>(lockedIcon);
        widget->goUnlock = Ref<GameObject>(unlock);
        widget->goCount = Ref<GameObject>(count);
        widget->goAdd = Ref<GameObject>(add);
        widget->goSelected = Ref<GameObject>(select);
        widget->goLock = Ref<GameObject>(lock);
        widget->textItemCount = Ref<Text>(countText);
        select->SetActive(false);
        add->SetActive(false);
        // Added last, when the widget's Refs are set and the tick and plus are hidden, so a change
        // of the toggle cannot reach a half-wired widget. The new state is not passed on, since
        // OnClickItem takes no argument. The captured Ref makes a late call harmless after the
        // widget is destroyed.
        toggle->onValueChanged.AddListener([ref = Ref<BoosterWidget>(widget)](bool) {
            if (BoosterWidget* w = ref.get_if()) w->OnClickItem();
        });
        widgets.emplace_back(widget);
    }
    return widgets;
}

// A continue offer's button: what it gives on the left, its price in coins on the right.
GameObject* MakeOffer(GameObject* parent, const std::string& gives, std::function<void()> onClick) {
    GameObject* button =
        MakeButton("Continue", parent, {0, -130}, {480, 120}, gives, "43A047", std::move(onClick));
    // Makes room on the right: the caption moves 70 to the left and its font drops to 40 from the
    // 50.4 that a height of 120 gives. The coin then spans x 94 to 146 and the price 145 to 225,
    // inside the face's edge at 240.
    if (engine::Transform* label = button->transform().Find("Label")) {
        label->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {-70, 0};
        label->gameObject().GetComponent<Text>()->fontSize = 40;
    }
    AddImage(Node("Coin", button, {120, 0}, {52, 52}), "coin")->raycastTarget = false;
    // The price comes from the handler's constant and follows it when it changes. What the offer
    // gives is plain text from the caller and has to be kept in step by hand.
    Label("Price", button, {185, 0}, {80, 50}, std::to_string(ContinuePopupHandler::CONTINUE_PRICE), 40,
          "FFF59D");
    return button;
}

// Binds a method of a handler to a click. The closure holds a Ref and not the raw pointer, so a
// click that arrives after the handler is destroyed does nothing. Both arguments must name the
// same class H, or the template does not deduce.
template <typename H>
std::function<void()> Call(H* handler, void (H::*method)()) {
    return [ref = Ref<H>(handler), method] {
        if (H* h = ref.get_if()) (h->*method)();
    };
}

// The same guard as Call, for toggles: the new state is handed on as the method's argument.
template <typename H>
std::function<void(bool)> CallBool(H* handler, void (H::*method)(bool)) {
    return [ref = Ref<H>(handler), method](bool on) {
        if (H* h = ref.get_if()) (h->*method)(on);
    };
}

}  // namespace

// Everything that depends on the level is handed to the handler as a Ref: the title, the card's
// face, the stars, the difficulty line and the boosters. "LEVEL 1" and "Hard Level" are texts to
// be replaced.
ReadyPopupHandler* GamePopupViews::BuildReady(engine::Transform& parent) {
    ReadyPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ReadyPopupHandler::NAME, {kCardWidth, 760}, "LEVEL 1", &h, "FFFFFF");
    h->textTitle = Ref<Text>(s.title);
    h->bgs.emplace_back(s.bg);
    // Three stars in a shallow arc: the centres are -130, 0 and 130 across, at heights 210, 234
    // and 210. The list runs from left to right.
    for (int i = 0; i < 3; ++i) {
        GameObject* star =
            Node("Star" + std::to_string(i), s.card,
                 {-130.f + 130.f * static_cast<float>(i), 210.f + (i == 1 ? 24.f : 0.f)}, {110, 110});
        h->stars.emplace_back(AddImage(star, "bg_star_clear"));
    }
    // "Normal" and "Hard" lie on the same spot and both start active; the handler holds both so
    // that it can leave one showing.
    GameObject* normal = Node("Normal", s.card, {0, 100}, {560, 60});
    AddText(normal, "Collect the goals to clear the level", 28, "8D6E63");
    GameObject* hard = Node("Hard", s.card, {0, 100}, {560, 80});
    GameObject* label = Node("Label", hard, {20, 0}, {420, 70});
    h->difficultyLabel = Ref<Image>(AddImage(label, "bg_text_h"));
    h->difficultyText = Ref<Text>(Label("Text", label, {0, 0}, {420, 70}, "Hard Level", 34, "FFFFFF"));
    GameObject* badge = Node("Badge", hard, {-210, 0}, {84, 84});
    h->difficultyIcon = Ref<Image>(AddImage(badge, "img_badge_h"));
    h->difficultyNormal = Ref<GameObject>(normal);
    h->difficultyHard = Ref<GameObject>(hard);
    Label("Boosters", s.card, {0, 20}, {560, 50}, "Pick boosters for this level", 30, "5D4037");
    h->boosters = MakeBoosters(s.card, -90);
    GameObject* play = MakeButton("Play", s.card, {0, -270}, {320, 110}, "Play", "43A047",
                                  Call(h, &ReadyPopupHandler::OnClickPlay));
    MakeButton("Close", s.card, {290, 350}, {84, 84}, "X", "E53935",
               Call(h, &ReadyPopupHandler::OnClickClose));
    // The booster lesson over the card.
    GameObject* tutorial = Stretched("Tutorial", s.root);
    // This layer hangs on the root, so it covers the area around the card as well and slides along
    // with it. Being made after the card, it lies on top, and it dims what is below by 70% (B3 is
    // 179 of 255).
    AddImage(tutorial, "", "000000B3");
    // The box spans y 100 to 400 while the booster row spans -160 to -20, so the boosters being
    // explained stay in view below it.
    GameObject* desc = Node("Desc", tutorial, {0, 250}, {560, 300});
    AddImage(desc, "popup_card", "E3F2FD", true);
    Label("Text", desc, {0, 50}, {500, 160},
          "Boosters! Tap one to take it into the level: it waits on the board when the level starts.", 30,
          "1A237E");
    MakeButton("OK", desc, {0, -90}, {200, 84}, "OK", "1E88E5", Call(h, &ReadyPopupHandler::OnClickOK));
    // Hidden at rest; otherwise the layer would cover the card's buttons each time the popup
    // opens.
    tutorial->SetActive(false);
    h->tutorial = Ref<GameObject>(tutorial);
    h->tutorialDesc = Ref<GameObject>(desc);
    // The animation treats Play apart from the rest of the card, as one of its late appearing
    // objects.
    s.animation->lateAppearObjs.emplace_back(play);
    return h;
}

// The one card here without a button: nothing built in this function closes it, so that is left to
// the StartPopup component. The enter sound is switched off as well.
StartPopup* GamePopupViews::BuildStart(engine::Transform& parent) {
    StartPopup* h = nullptr;
    Shell s = MakeShell(parent, StartPopup::NAME, {kCardWidth, 420}, "GOALS", &h);
    s.animation->popupEnterSound = PopupAnimation::POPUP_SOUND_FILE_NAME::NONE;
    Label("Hint", s.card, {0, 90}, {560, 50}, "Clear these to win", 30, "8D6E63");
    h->missionItems = MakeGoals(s.card, -50);
    return h;
}

// The three switches get the same look as in the settings popup, but each reports to this popup's
// own handler.
PausePopupHandler* GamePopupViews::BuildPause(engine::Transform& parent) {
    PausePopupHandler* h = nullptr;
    Shell s = MakeShell(parent, PausePopupHandler::NAME, {kCardWidth, 640}, "PAUSED", &h);
    // Its own sounds play from its enter and leave.
    s.animation->popupEnterSound = PopupAnimation::POPUP_SOUND_FILE_NAME::NONE;
    s.animation->popupLeaveSound = PopupAnimation::POPUP_SOUND_FILE_NAME::NONE;
    h->toggleBGM = Ref<engine::Toggle>(
        MakeToggle("BGM", s.card, {-180, 130}, "Music", CallBool(h, &PausePopupHandler::OnClickBGM)));
    h->toggleSound = Ref<engine::Toggle>(
        MakeToggle("Sound", s.card, {0, 130}, "Sound", CallBool(h, &PausePopupHandler::OnClickSound)));
    h->toggleHaptic = Ref<engine::Toggle>(
        MakeToggle("Haptic", s.card, {180, 130}, "Vibrate", CallBool(h, &PausePopupHandler::OnClickHaptic)));
    GameObject* resume = MakeButton("Resume", s.card, {0, -60}, {360, 110}, "Resume", "43A047",
                                    Call(h, &PausePopupHandler::OnClickResume));
    GameObject* quit = MakeButton("Quit", s.card, {0, -200}, {360, 100}, "Quit level", "E53935",
                                  Call(h, &PausePopupHandler::OnClickQuit));
    // Collects the five controls in reading order, switches first and then the two buttons. The
    // toggle Refs are dereferenced here, so this has to come after they are set.
    for (GameObject* item : {&h->toggleBGM->gameObject(), &h->toggleSound->gameObject(),
                             &h->toggleHaptic->gameObject(), resume, quit})
        h->items.emplace_back(item);
    return h;
}

// The card has two pairs of alternatives, each pair on one spot: open goals or the warning above,
// and the first or the second offer below. The handler holds all four groups and switches between
// them.
ContinuePopupHandler* GamePopupViews::BuildContinue(engine::Transform& parent) {
    ContinuePopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ContinuePopupHandler::NAME, {kCardWidth, 820}, "OUT OF MOVES", &h);
    s.animation->popupEnterSound = PopupAnimation::POPUP_SOUND_FILE_NAME::LEVEL_FAIL01;
    GameObject* coins = Node("Coins", s.card, {-200, 300}, {180, 56});
    AddImage(coins, "coin_pill", "FFFFFF", true);
    AddImage(Node("Icon", coins, {-60, 0}, {52, 52}), "coin");
    h->textCoin = Ref<Text>(Label("Count", coins, {22, 0}, {120, 50}, "0", 30, "5D4037"));
    // The panel spans y -21 to 239. It has a rect of its own, stored as rtInfo, so the handler can
    // move goals and warning together.
    GameObject* info = Node("Info", s.card, {0, 109}, {600, 260});
    h->rtInfo = Ref<engine::RectTransform>(info->GetComponent<engine::RectTransform>());
    GameObject* missions = Stretched("Missions", info);
    Label("Hint", missions, {0, 110}, {560, 44}, "Goals still open", 28, "8D6E63");
    h->missionItems = MakeGoals(missions, 20);
    // Fills the same panel as "Missions" and is active as built, so one of the two has to be
    // hidden before the player sees the card.
    GameObject* warning = Stretched("Warning", info);
    Label("Text", warning, {0, 20}, {560, 160}, "Give up now and this level's progress is lost!", 36,
          "C62828");
    h->goMissions = Ref<GameObject>(missions);
    h->goWarning = Ref<GameObject>(warning);

    // A stretched group carries no graphic, so it takes no taps itself, and the offer inside is
    // still placed from the card's centre: the button spans y -190 to -70.
    GameObject* first = Stretched("First", s.card);
    GameObject* firstButton = MakeOffer(first, "+5 moves", Call(h, &ContinuePopupHandler::OnClickContinue));
    h->goFirstCountinue = Ref<GameObject>(first);
    h->rtFirstContinueButton = Ref<engine::RectTransform>(firstButton->GetComponent<engine::RectTransform>());
    GameObject* second = Stretched("Second", s.card);
    // Both offers call the same OnClickContinue, so the handler has to know by its own state which
    // one was taken. Only the first button's rect is kept.
    MakeOffer(second, "+5 moves +piece", Call(h, &ContinuePopupHandler::OnClickContinue));
    second->SetActive(false);
    h->goSecondContinue = Ref<GameObject>(second);
    // Kept as a Ref apart from the two offers, so it can be shown or hidden whichever offer is up.
    // It spans y -340 to -240, clear of the offers above.
    GameObject* video = MakeButton("Video", s.card, {0, -290}, {420, 100}, "Watch video: +3 moves", "8E24AA",
                                   Call(h, &ContinuePopupHandler::OnClickVideo));
    h->btnVideo = Ref<GameObject>(video);
    MakeButton("Close", s.card, {290, 380}, {84, 84}, "X", "E53935",
               Call(h, &ContinuePopupHandler::OnClickClose));
    return h;
}

// The handler replaces "LEVEL 1" on entering, but only when its parameter leads to a level;
// otherwise this text stays. The boosters are stored in the order in which OnClickReplay reads
// them.
FailPopupHandler* GamePopupViews::BuildFail(engine::Transform& parent) {
    FailPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, FailPopupHandler::NAME, {kCardWidth, 700}, "LEVEL 1", &h);
    s.animation->popupEnterSound = PopupAnimation::POPUP_SOUND_FILE_NAME::LEVEL_FAIL02;
    h->textTitle = Ref<Text>(s.title);
    AddImage(Node("Broken", s.card, {0, 190}, {140, 140}), "fail_heart");
    Label("Text", s.card, {0, 70}, {560, 60}, "Level failed", 44, "C62828");
    Label("Boosters", s.card, {0, 0}, {560, 44}, "Try again with boosters", 28, "5D4037");
    h->boosters = MakeBoosters(s.card, -110);
    GameObject* replay = MakeButton("Replay", s.card, {0, -260}, {320, 110}, "Replay", "43A047",
                                    Call(h, &FailPopupHandler::OnClickReplay));
    // Marks the cost of a replay on the button's left end. It takes no raycasts, so the button can
    // still be pressed there.
    AddImage(Node("Heart", replay, {-130, 0}, {52, 52}), "heart")->raycastTarget = false;
    MakeButton("Close", s.card, {290, 320}, {84, 84}, "X", "E53935",
               Call(h, &FailPopupHandler::OnClickClose));
    return h;
}

// The card shows the result, with the score, the goals and the piggy bank below the stars. The
// quest panel is a separate piece under the card.
ClearPopupHandler* GamePopupViews::BuildClear(engine::Transform& parent) {
    ClearPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ClearPopupHandler::NAME, {kCardWidth, 900}, "LEVEL 1", &h);
    s.animation->popupEnterSound = PopupAnimation::POPUP_SOUND_FILE_NAME::LEVEL_COMPLETE01;
    h->textTitle = Ref<Text>(s.title);
    // The star animation: three stars that pop in one by one for the grade.
    GameObject* stars = Node("Stars", s.card, {0, 250}, {420, 150});
    // The animator and StarHandler share one object: events in the star animation arrive as named
    // messages, and the two registrations below route them to the handler's methods. A name that
    // differs from the animation's would leave its event unheard.
    auto* animator = stars->AddComponent<engine::Animator>();
    auto* starHandler = stars->AddComponent<StarHandler>();
    Ref<StarHandler> starRef(starHandler);
    // The event's value tells which star sounds; one without an integer counts as star 1.
    starHandler->RegisterMessage("PlayStarSound", [starRef](const engine::Value& v) {
        if (StarHandler* sh = starRef.get_if()) sh->PlayStarSound(v.AsInt().value_or(1));
    });
    starHandler->RegisterMessage("OnAnimationFinished", [starRef](const engine::Value&) {
        if (StarHandler* sh = starRef.get_if()) sh->OnAnimationFinished();
    });
    // Each slot holds an empty star with the earned one as its child "Star" on the same spot and
    // at the same size, so the earned star hides the empty one when shown. The middle slot stands
    // 20 higher.
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Node("Slot" + std::to_string(i), stars,
                                {-140.f + 140.f * static_cast<float>(i), i == 1 ? 20.f : 0.f}, {120, 120});
        AddImage(slot, "bg_star_clear");
        AddImage(Node("Star", slot, {0, 0}, {120, 120}), "obj_star_clear");
    }
    animator->SetController("ClearStars");
    h->animator = Ref<engine::Animator>(animator);
    Label("ScoreLabel", s.card, {0, 140}, {300, 40}, "SCORE", 28, "8D6E63");
    h->textScore = Ref<Text>(Label("Score", s.card, {0, 95}, {400, 60}, "0", 48, "5D4037"));
    h->missionItems = MakeGoals(s.card, -30);
    GameObject* piggy = Node("PiggyBank", s.card, {-230, -150}, {120, 80});
    AddImage(piggy, "piggy_bank");
    auto* piggyItem = piggy->AddComponent<PiggyBankItem>();
    piggyItem->label = Ref<Text>(Label("Label", piggy, {0, -50}, {160, 30}, "0/900", 22, "5D4037"));
    h->piggyBank = Ref<PiggyBankItem>(piggyItem);
    GameObject* play = MakeButton("Play", s.card, {0, -200}, {320, 110}, "Next", "43A047",
                                  Call(h, &ClearPopupHandler::OnClickPlay));
    MakeButton("Replay", s.card, {0, -330}, {260, 90}, "Replay", "1E88E5",
               Call(h, &ClearPopupHandler::OnClickReplay));
    MakeButton("Close", s.card, {290, 420}, {84, 84}, "X", "E53935",
               Call(h, &ClearPopupHandler::OnClickClose));
    // The quest panel beside the card's foot.
    GameObject* quest = Node("QuestPanel", s.root, {0, -560}, {560, 170});
    AddImage(quest, "popup_card", "E8EAF6", true);
    auto* mini = quest->AddComponent<ClearMiniPopup>();
    Label("Title", quest, {-120, 45}, {300, 40}, "Quests", 30, "1A237E");
    for (int i = 0; i < 3; ++i) {
        // The slots' centres are x -200, -120 and -40, so the last ends at -8, before the button
        // that starts at 30.
        GameObject* slot =
            Node("Slot" + std::to_string(i), quest, {-200.f + 80.f * static_cast<float>(i), -30}, {64, 64});
        AddImage(slot, "quest_slot");
        GameObject* mark = Node("Done", slot, {0, 0}, {56, 56});
        AddImage(mark, "checkmark");
        // Just the mark is stored, so the empty slot stays visible when its mark is hidden.
        mini->completeForm.emplace_back(mark);
    }
    GameObject* questButton = MakeButton("Quest", quest, {140, -20}, {220, 90}, "Next Quest", "3949AB",
                                         Call(h, &ClearPopupHandler::OnClickQuest));
    // Takes the caption that MakeButton put under the name "Label", so the panel can change the
    // button's wording.
    mini->buttonText = Ref<Text>(questButton->transform().Find("Label")->gameObject().GetComponent<Text>());
    // Hidden until the panel is wanted; the marks and the caption can be set before that.
    quest->SetActive(false);
    h->questMiniPopup = Ref<ClearMiniPopup>(mini);
    s.animation->lateAppearObjs.emplace_back(play);
    return h;
}

// The texts are fixed and no part is stored, so the handler needs nothing but its two clicks. The
// lost life is announced here as plain text; taking it is not the view's work.
QuitPopupHandler* GamePopupViews::BuildQuit(engine::Transform& parent) {
    QuitPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, QuitPopupHandler::NAME, {kCardWidth, 480}, "QUIT LEVEL?", &h);
    Label("Text", s.card, {0, 70}, {560, 120}, "Leave now and you lose a life.", 36, "5D4037");
    AddImage(Node("Heart", s.card, {0, -30}, {80, 80}), "heart");
    MakeButton("Quit", s.card, {0, -150}, {320, 100}, "Quit", "E53935",
               Call(h, &QuitPopupHandler::OnClickQuit));
    MakeButton("Close", s.card, {290, 200}, {84, 84}, "X", "757575",
               Call(h, &QuitPopupHandler::OnClickClose));
    return h;
}

// A fixed notice with no part stored in the component: one button leads on to the quests, the
// other closes.
UnlockQuestPopup* GamePopupViews::BuildUnlockQuest(engine::Transform& parent) {
    UnlockQuestPopup* h = nullptr;
    Shell s = MakeShell(parent, UnlockQuestPopup::NAME, {kCardWidth, 520}, "QUESTS OPEN!", &h);
    AddImage(Node("Icon", s.card, {0, 110}, {120, 120}), "quest_scroll");
    Label("Text", s.card, {0, -10}, {560, 100}, "Finish quests for stars and rewards.", 34, "5D4037");
    MakeButton("Quest", s.card, {0, -160}, {320, 100}, "See quests", "3949AB",
               Call(h, &UnlockQuestPopup::OnClickQuest));
    MakeButton("Close", s.card, {290, 220}, {84, 84}, "X", "E53935",
               Call(h, &UnlockQuestPopup::OnClickClose));
    return h;
}

// One card for several questions: the title, the picture, both texts and the action's caption are
// all stored for the handler to fill. The texts in the middle are empty until then.
QuestPopupHandler* GamePopupViews::BuildQuest(engine::Transform& parent) {
    QuestPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, QuestPopupHandler::NAME, {kCardWidth, 560}, "Change Quest?", &h);
    h->title = Ref<Text>(s.title);
    Image* icon = AddImage(Node("Icon", s.card, {-180, 70}, {140, 140}), "");
    icon->preserveAspect = true;
    h->icon = Ref<Image>(icon);
    h->questType = Ref<Text>(Label("Type", s.card, {70, 110}, {340, 60}, "", 40, "5D4037"));
    h->questExplain = Ref<Text>(Label("Explain", s.card, {70, 40}, {340, 60}, "", 34, "5D4037"));
    GameObject* action = MakeButton("Action", s.card, {130, -150}, {240, 100}, "Change", "E53935",
                                    Call(h, &QuestPopupHandler::OnClickActionButton));
    // The button's own object has no Text, so the search finds the caption in the child. Passing
    // true lets it be found even while inactive.
    h->actionButtonText = Ref<Text>(action->GetComponentInChildren<Text>(true));
    MakeButton("Cancel", s.card, {-130, -150}, {240, 100}, "Cancel", "757575",
               Call(h, &QuestPopupHandler::OnClickCancel));
    return h;
}

// One look for several popups, with the name serving as the title too. Two names get a handler
// class of their own and any other name gets the plain PlaceholderPopup.
PlaceholderPopup* GamePopupViews::BuildPlaceholder(engine::Transform& parent, const std::string& name) {
    PlaceholderPopup* h = nullptr;
    Shell s;
    if (name == BundleItemPopupHandler::NAME) {
        // MakeShell takes the component's type from this pointer, so it needs the derived type.
        // The result then goes into the base pointer, which the rest of the function and the
        // return value use.
        BundleItemPopupHandler* b = nullptr;
        s = MakeShell(parent, name, {kCardWidth, 420}, name, &b, "E3F2FD");
        h = b;
    } else if (name == PiggyBankPopupHandler::NAME) {
        PiggyBankPopupHandler* p = nullptr;
        s = MakeShell(parent, name, {kCardWidth, 420}, name, &p, "E3F2FD");
        h = p;
    } else {
        s = MakeShell(parent, name, {kCardWidth, 420}, name, &h, "E3F2FD");
    }
    // Smaller than the shell's usual 52, since popup names are longer than most titles.
    s.title->fontSize = 40;
    Label("Text", s.card, {0, 40}, {560, 100}, "Coming soon", 36, "5D4037");
    // Bound through the base pointer: Call wants the object and the method to name the same class,
    // and OnClickClose is taken from PlaceholderPopup here.
    MakeButton("Close", s.card, {0, -110}, {300, 100}, "Close", "E53935",
               Call(h, &PlaceholderPopup::OnClickClose));
    return h;
}

namespace {

// The coin counter of a refill popup, in its card's top left corner.
CoinInfo* MakeCoinCounter(GameObject* card, Vector2 pos) {
    // The bar, its coin and the amount are all handed to the CoinInfo component. One coin object
    // serves both as the icon and as the coin position, so moving it moves both.
    GameObject* coins = Node("Coins", card, pos, {220, 70});
    AddImage(coins, "map_bar", "3E2723", true);
    GameObject* icon = Node("Coin", coins, {-75, 0}, {56, 56});
    AddImage(icon, "coin");
    auto* info = coins->AddComponent<CoinInfo>();
    info->coinCount = Ref<Text>(Label("Amount", coins, {25, 0}, {140, 56}, "0", 34, "FFFFFF"));
    info->bg = Ref<GameObject>(coins);
    info->coinIcon = Ref<GameObject>(icon);
    info->coinPosition = Ref<GameObject>(icon);
    return info;
}

// A buy button's face: its word over a coin and the price.
Text* PriceFace(GameObject* button, const std::string& word, float height) {
    // Hides the caption made by MakeButton, since the word and the price take its place. It relies
    // on the child's name "Label".
    button->transform().Find("Label")->gameObject().SetActive(false);
    if (!word.empty()) Label("Word", button, {0, height * 0.2f}, {220, height * 0.4f}, word, height * 0.3f, "FFFFFF");
    // With a word the face has two lines: at height 120 the word sits at y 24 and the price at
    // -24. Without one the price moves to the middle, y 0.
    const float y = word.empty() ? 0 : -height * 0.2f;
    AddImage(Node("Coin", button, {-40, y}, {height * 0.36f, height * 0.36f}), "coin")->raycastTarget = false;
    Text* price = Label("Price", button, {height * 0.1f + 60, y}, {120, height * 0.4f}, "0", height * 0.3f, "FFFFFF");
    // Left aligned so that the number starts beside the coin however many digits it has. At height
    // 120 the text begins at x 72 - 60 = 12, and the coin ends at about -18.
    price->alignment = engine::TextAnchor::MiddleLeft;
    return price;
}

}  // namespace

// The count, the time text and the price are starting values held by the handler. The two buttons
// are 250 wide, centred at -140 and 140, which leaves 30 between them.
AddHeartPopupHandler* GamePopupViews::BuildAddHeart(engine::Transform& parent) {
    AddHeartPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, AddHeartPopupHandler::NAME, {kCardWidth, 700}, "MORE LIVES", &h, "E3F2FD");
    h->coinInfo = Ref<CoinInfo>(MakeCoinCounter(s.card, {-180, 235}));
    GameObject* heart = Node("Heart", s.card, {0, 120}, {170, 170});
    AddImage(heart, "heart");
    h->heartCount = Ref<Text>(Label("Count", heart, {0, 4}, {170, 100}, "0", 64, "FFFFFF"));
    Text* time = Label("Time", s.card, {0, -40}, {560, 120}, "", 34, "5D4037");
    // Lets the handler mark up parts of the time text with tags.
    time->richText = true;
    h->textTime = Ref<Text>(time);
    GameObject* refill = MakeButton("Refill", s.card, {-140, -200}, {250, 120}, "Refill", "43A047",
                                    Call(h, &AddHeartPopupHandler::OnClickRefill));
    h->refillCost = Ref<Text>(PriceFace(refill, "Refill", 120));
    // A group on the button fades its face, word, coin and price together through one alpha.
    h->alphaGroup = Ref<engine::CanvasGroup>(refill->AddComponent<engine::CanvasGroup>());
    GameObject* video = MakeButton("Video", s.card, {140, -200}, {250, 120}, "", "8E24AA",
                                   Call(h, &AddHeartPopupHandler::OnClickVideo));
    // The empty caption is replaced by the camera icon and "+1", so it is switched off.
    video->transform().Find("Label")->gameObject().SetActive(false);
    AddImage(Node("Icon", video, {-70, 0}, {64, 64}), "icon_video")->raycastTarget = false;
    Label("Word", video, {30, 0}, {150, 60}, "+1", 44, "FFFFFF")->raycastTarget = false;
    MakeButton("Close", s.card, {290, 320}, {84, 84}, "X", "E53935", Call(h, &AddHeartPopupHandler::OnClickClose));
    return h;
}

// The popup serves different boosters, so title, picture and description start empty and are
// stored for the handler. Below them stand two offers, each with a component of its own.
AddBoosterPopupHandler* GamePopupViews::BuildAddBooster(engine::Transform& parent) {
    AddBoosterPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, AddBoosterPopupHandler::NAME, {kCardWidth, 820}, "", &h, "E3F2FD");
    s.title->fontSize = 44;
    h->textTitle = Ref<Text>(s.title);
    h->coinInfo = Ref<CoinInfo>(MakeCoinCounter(s.card, {-180, 295}));
    GameObject* item = Node("Item", s.card, {0, 175}, {170, 170});
    Image* picture = AddImage(item, "");
    picture->preserveAspect = true;
    h->imageItem = Ref<Image>(picture);
    h->textDesc = Ref<Text>(Label("Desc", s.card, {0, 45}, {560, 80}, "", 28, "5D4037"));
    const char* const rows[] = {"Row1", "Row3"};
    for (int i = 0; i < 2; ++i) {
        // The rows' centres are y -80 and -220; at a height of 124 that leaves 16 between them.
        GameObject* row = Node(rows[i], s.card, {0, -80.f - 140.f * static_cast<float>(i)}, {560, 124});
        AddImage(row, "panel", "FFFFFF", true);
        auto* offer = row->AddComponent<AddBoosterItem>();
        GameObject* icon = Node("Icon", row, {-210, 0}, {96, 96});
        Image* iconImage = AddImage(icon, "");
        iconImage->preserveAspect = true;
        iconImage->raycastTarget = false;
        offer->imageItem = Ref<Image>(iconImage);
        offer->textItemCount = Ref<Text>(Label("Count", row, {-90, 0}, {120, 80}, "x1", 44, "5D4037"));
        // The click goes to the row's own AddBoosterItem and not to the popup's handler, so each
        // offer buys for itself. The caption is empty because PriceFace hides it.
        GameObject* buy = MakeButton("Buy", row, {150, 0}, {220, 100}, "", "43A047",
                                     Call(offer, &AddBoosterItem::OnClickBuy));
        offer->textPrice = Ref<Text>(PriceFace(buy, "", 100));
        // Keeps the order from top to bottom, so an index into this list picks the row.
        h->boosteritems.emplace_back(offer);
    }
    MakeButton("Close", s.card, {290, 380}, {84, 84}, "X", "E53935", Call(h, &AddBoosterPopupHandler::OnClickClose));
    return h;
}

// The switches are stored so that the handler can set them to the saved choices. As in the pause
// popup, a switch that is on shows the cross.
SettingPopupHandler* GamePopupViews::BuildSetting(engine::Transform& parent) {
    SettingPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, SettingPopupHandler::NAME, {kCardWidth, 720}, "SETTINGS", &h);
    h->toggleBGM = Ref<engine::Toggle>(
        MakeToggle("BGM", s.card, {-180, 180}, "Music", CallBool(h, &SettingPopupHandler::OnClickBGM)));
    h->toggleSound = Ref<engine::Toggle>(
        MakeToggle("Sound", s.card, {0, 180}, "Sound", CallBool(h, &SettingPopupHandler::OnClickSound)));
    h->toggleHaptic = Ref<engine::Toggle>(MakeToggle("Haptic", s.card, {180, 180}, "Vibrate",
                                                     CallBool(h, &SettingPopupHandler::OnClickHaptic)));
    MakeButton("Support", s.card, {-140, 20}, {250, 90}, "Support", "1E88E5",
               Call(h, &SettingPopupHandler::OnClickSupport));
    MakeButton("Rate", s.card, {140, 20}, {250, 90}, "Rate us", "FB8C00",
               Call(h, &SettingPopupHandler::OnClickRate));
    GameObject* policy = MakeButton("Policy", s.card, {-140, -90}, {250, 90}, "Ad choices", "546E7A",
                                    Call(h, &SettingPopupHandler::OnClickPolicy));
    // The one button here that the handler holds, so it can be shown or hidden alone; the others
    // stay where they are.
    h->policyButton = Ref<GameObject>(policy);
    MakeButton("Connect", s.card, {140, -90}, {250, 90}, "Connect", "3949AB",
               Call(h, &SettingPopupHandler::OnClickConnect));
    // Captioned "OK" although the object and the method say Quit; the corner button has a method
    // of its own.
    MakeButton("Quit", s.card, {0, -230}, {320, 100}, "OK", "43A047",
               Call(h, &SettingPopupHandler::OnClickQuit));
    MakeButton("Close", s.card, {290, 320}, {84, 84}, "X", "E53935",
               Call(h, &SettingPopupHandler::OnClickClose));
    return h;
}

// Exit only asks the engine to quit and does not close the popup, so the card stays up until the
// run ends. Close and the back key leave the game running.
ExitPopupHandler* GamePopupViews::BuildExit(engine::Transform& parent) {
    ExitPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ExitPopupHandler::NAME, {kCardWidth, 460}, "EXIT GAME?", &h);
    Label("Text", s.card, {0, 60}, {560, 120}, "Leave the game now?", 38, "5D4037");
    MakeButton("Exit", s.card, {0, -110}, {320, 100}, "Exit", "E53935",
               Call(h, &ExitPopupHandler::OnClickExit));
    MakeButton("Close", s.card, {290, 190}, {84, 84}, "X", "757575",
               Call(h, &ExitPopupHandler::OnClickClose));
    return h;
}

// The handler has no fields to fill, so both texts are final. The line break keeps the cause and
// the advice on separate lines.
ErrorPopupHandler* GamePopupViews::BuildError(engine::Transform& parent) {
    ErrorPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ErrorPopupHandler::NAME, {kCardWidth, 460}, "NO CONNECTION", &h);
    Label("Text", s.card, {0, 50}, {560, 140},
          "The store cannot be reached.\nCheck the network and try again.", 34, "5D4037");
    MakeButton("Close", s.card, {0, -120}, {300, 100}, "Close", "E53935",
               Call(h, &ErrorPopupHandler::OnClickClose));
    return h;
}

// Unlike the error card, this one stores its title and its message: the texts given here are
// defaults that the handler can replace.
AlertPopupHandler* GamePopupViews::BuildAlert(engine::Transform& parent) {
    AlertPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, AlertPopupHandler::NAME, {kCardWidth, 460}, "Sorry", &h);
    h->title = Ref<Text>(s.title);
    h->desc = Ref<Text>(
        Label("Text", s.card, {0, 50}, {560, 140}, "The purchase\ndid not go through.", 36, "5D4037"));
    MakeButton("Close", s.card, {0, -120}, {300, 100}, "OK", "43A047",
               Call(h, &AlertPopupHandler::OnClickClose));
    return h;
}

// The title starts empty and is typed out by the handler after the popup has entered, so the
// ribbon is blank while the card comes in.
EpisodeClearPopupHandler* GamePopupViews::BuildEpisodeClear(engine::Transform& parent) {
    EpisodeClearPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, EpisodeClearPopupHandler::NAME, {kCardWidth, 520}, "", &h);
    s.title->fontSize = 38;  // the typed title fits the ribbon on one line
    // The effect sits on the title's own object and is also pointed at that object, so it writes
    // into the ribbon's text.
    auto* typing = s.title->gameObject().AddComponent<TextTypingEffect>();
    typing->text = Ref<GameObject>(&s.title->gameObject());
    h->title = Ref<TextTypingEffect>(typing);
    AddImage(Node("Stars", s.card, {0, 70}, {300, 120}), "obj_star_clear")->preserveAspect = true;
    MakeButton("Continue", s.card, {0, -140}, {320, 100}, "Continue", "43A047",
               Call(h, &EpisodeClearPopupHandler::OnClickContinue));
    return h;
}

namespace {

// A free-standing part of an animated prop: its parent has no rect, so the layout pass leaves its
// position to the animator and the tweens.
GameObject* PropPart(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& sprite) {
    auto o = GameObject::Create(name, parent);
    // Placed through the transform and not through anchoredPosition, as Node does it: without a
    // parent rect there is nothing to anchor to.
    o->transform().SetLocalPosition({pos.x, pos.y, 0});
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    AddImage(o.get(), sprite)->raycastTarget = false;
    return o.get();
}

// The opening prop of the claim: a rectless object that carries the animator and its relay.
engine::Animator* MakeProp(const std::string& name, GameObject* parent, float y, const char* controller) {
    auto o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition({0, y, 0});
    // On the same object as the animator, so that events in the opening animation reach it.
    o->AddComponent<EventDispatcher>();
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(controller);
    return animator;
}

}  // namespace

// The claim runs on two layers: "Canvas" with the opening props and the reward row, and
// "CanvasAnim" with the icons that fly off afterwards. The handler holds both, so it can switch
// from one to the other.
ClaimPopupHandler* GamePopupViews::BuildClaim(engine::Transform& parent) {
    ClaimPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, ClaimPopupHandler::NAME, {kCardWidth, 760}, "REWARD", &h);
    GameObject* canvas = Stretched("Canvas", s.card);
    h->canvas = Ref<GameObject>(canvas);

    // The quest box: a green gift box with a red ribbon whose lid lifts; the star chest: a wooden
    // chest with a gold band and lock whose lid swings open. Each glows once open.
    engine::Animator* box = MakeProp("QuestBox", canvas, 120, "ClaimQuestBox");
    // Made first so that the glow lies behind the other parts. The parts' order is their order of
    // drawing, back to front, so the bow comes last.
    PropPart("Glow", &box->gameObject(), {0, 60}, {260, 260}, "claim_glow")->SetActive(false);
    PropPart("Body", &box->gameObject(), {0, 0}, {220, 150}, "claim_questbox_body");
    PropPart("Ribbon", &box->gameObject(), {0, 0}, {36, 150}, "claim_questbox_ribbon");
    PropPart("Lid", &box->gameObject(), {0, 90}, {250, 60}, "claim_questbox_lid");
    PropPart("Bow", &box->gameObject(), {0, 130}, {72, 72}, "claim_questbox_bow");
    h->quest = Ref<engine::Animator>(box);
    engine::Animator* chest = MakeProp("StarChest", canvas, 120, "ClaimStarChest");
    PropPart("Glow", &chest->gameObject(), {0, 60}, {280, 280}, "claim_glow")->SetActive(false);
    PropPart("Body", &chest->gameObject(), {0, 0}, {240, 150}, "claim_chest_body");
    PropPart("Band", &chest->gameObject(), {0, 20}, {240, 20}, "claim_chest_band");
    // The body's top edge is at y 75 and the lid starts at 55, so the closed lid overlaps it by 20
    // and shows no gap.
    PropPart("Lid", &chest->gameObject(), {0, 95}, {256, 80}, "claim_chest_lid");
    PropPart("Lock", &chest->gameObject(), {0, 40}, {56, 56}, "claim_chest_lock");
    h->starchest = Ref<engine::Animator>(chest);

    // The reward: 30 coins, the booster and the in-level booster.
    GameObject* rewards = Node("Rewards", canvas, {0, -110}, {560, 150});
    AddImage(Node("Coin", rewards, {-180, 10}, {100, 100}), "coin");
    Label("CoinCount", rewards, {-180, -60}, {160, 40}, "x" + std::to_string(ClaimPopupHandler::kCoinReward), 30,
          "5D4037");
    // The icons take their art's native size; the slots bring that art down to the row.
    GameObject* boosterSlot = Node("Booster", rewards, {0, 10}, {120, 120});
    // A scale on the slot works whatever size the icon takes: art 250 wide shows at 100, the width
    // of the coin beside it.
    boosterSlot->transform().SetLocalScale(0.4f);
    h->boosterIcon.push_back(Ref<Image>(AddImage(Node("Icon", boosterSlot, {0, 0}, {120, 120}), "img_line_red")));
    GameObject* itemSlot = Node("Item", rewards, {180, 10}, {120, 120});
    itemSlot->transform().SetLocalScale(0.4f);
    h->itemIcon.push_back(Ref<Image>(AddImage(Node("Icon", itemSlot, {0, 0}, {120, 120}), "img_hammer")));
    // One picture in each list so far; neither should catch taps.
    for (Ref<Image>* icon : {&h->boosterIcon.back(), &h->itemIcon.back()}) (*icon)->raycastTarget = false;

    h->btnClaim = Ref<GameObject>(MakeButton("Claim", s.card, {0, -280}, {320, 100}, "Claim", "43A047",
                                             Call(h, &ClaimPopupHandler::OnClickClaim)));

    // The flying icons, over a rectless layer so the flights place them freely; hidden at rest.
    auto anim = GameObject::Create("CanvasAnim", s.card);
    h->canvasAnim = Ref<GameObject>(anim.get());
    // Each flyer starts on its icon in the reward row: the row lies at y -110 and the icons 10
    // above its centre, which gives -100, with the same x of -180, 0 and 180. Move the row and
    // these have to move too.
    const std::pair<Vector2, const char*> kFlyers[] = {
        {{-180, -100}, "coin"}, {{0, -100}, "img_line_red"}, {{180, -100}, "img_hammer"}};
    for (const auto& [pos, sprite] : kFlyers) {
        GameObject* icon = PropPart("Reward", anim.get(), pos, {100, 100}, sprite);
        icon->AddComponent<RewardItem>();
        icon->SetActive(false);
        // The flyers share the name "Reward", so the place in this list tells them apart: coin,
        // booster, item.
        h->animReward.push_back(Ref<GameObject>(icon));
    }
    // The layer and each flyer are hidden separately, so a flyer shows only when both are active.
    anim->SetActive(false);
    return h;
}

// The chest is a still picture made of the same sprites as in the claim popup. Nothing animates
// it, so its parts are ordinary rects made with Node.
StarChestPopupHandler* GamePopupViews::BuildStarChest(engine::Transform& parent) {
    StarChestPopupHandler* h = nullptr;
    Shell s = MakeShell(parent, StarChestPopupHandler::NAME, {kCardWidth, 620}, "STAR CHEST", &h);
    GameObject* chest = Node("Chest", s.card, {0, 110}, {240, 150});
    AddImage(chest, "claim_chest_body");
    AddImage(Node("Band", chest, {0, 20}, {240, 20}), "claim_chest_band");
    AddImage(Node("Lid", chest, {0, 95}, {256, 80}), "claim_chest_lid");
    AddImage(Node("Lock", chest, {0, 40}, {56, 56}), "claim_chest_lock");
    GameObject* bar = Node("Progress", s.card, {0, -30}, {420, 40});
    AddImage(bar, "starchest_bar_back");
    Image* fill = AddImage(Node("Fill", bar, {0, 0}, {420, 40}), "starchest_bar");
    // A filled image is cut off at its fill amount, so the handler can show progress without
    // resizing the bar.
    fill->type = Image::Type::Filled;
    h->progress = Ref<Image>(fill);
    h->textCount.push_back(Ref<Text>(Label("Count", bar, {0, 0}, {420, 40}, "00/20", 30, "FFFFFF")));

    // "Incomplete" and "Complete" lie on the same spot, each with its own text and button, and
    // both start active. The handler holds both so that it can leave one showing.
    GameObject* incomplete = Stretched("Incomplete", s.card);
    Label("Text", incomplete, {0, -110}, {560, 80}, "Collect 20 new stars on the levels after 15 to open it.", 28,
          "5D4037");
    MakeButton("OK", incomplete, {0, -230}, {300, 100}, "OK", "43A047", Call(h, &StarChestPopupHandler::OnClickOK));
    h->incomplete = Ref<GameObject>(incomplete);
    GameObject* complete = Stretched("Complete", s.card);
    Label("Text", complete, {0, -110}, {560, 80}, "The star chest is full!", 34, "5D4037");
    MakeButton("Claim", complete, {0, -230}, {300, 100}, "Claim", "43A047",
               Call(h, &StarChestPopupHandler::OnClickClaim));
    h->complete = Ref<GameObject>(complete);
    // Placed on the card and in neither group, so it works in both states.
    MakeButton("Close", s.card, {290, 280}, {84, 84}, "X", "E53935", Call(h, &StarChestPopupHandler::OnClickClose));
    return h;
}
