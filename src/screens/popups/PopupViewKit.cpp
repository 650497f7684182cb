/*
 * Builds a popup as a tree of objects in code. Small helpers each make one node or put one graphic
 * on it, and the shell functions combine them into mask, sliding root, card, ribbon and title. A
 * shell is made in two steps, BeginShell and then FinishShell, so that a handler can be added to
 * the popup object in between. The pointers handed out are bare and own nothing.
 */
#include "screens/popups/PopupViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupAnimation.h"

using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vector2;

namespace PopupViewKit {

namespace {
// The popups sit one above another from this order on (the popup manager lifts each new one).
constexpr int kPopupOrder = 20;
constexpr float kRibbonWidth = 512;
// Narrower than the ribbon by 32, which leaves 16 on each side of a centred title.
constexpr float kTitleWidth = 480;
}  // namespace

engine::Color Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color::white);
}

GameObject* Node(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    auto o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o.get();
}

Image* AddImage(GameObject* o, const std::string& sprite, const char* color, bool sliced) {
    auto* image = o->AddComponent<Image>();
    // An empty name skips the sprite lookup, so no placeholder appears and the image stays a plain
    // area of its colour.
    if (!sprite.empty()) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(Hex(color));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

Image* AddDecor(GameObject* o, const std::string& sprite, const char* color, bool sliced) {
    Image* image = AddImage(o, sprite, color, sliced);
    // Clicks pass through to whatever lies beneath, so decoration can overlap a button without
    // blocking it.
    image->raycastTarget = false;
    return image;
}

Text* AddText(GameObject* o, const std::string& text, float size, const char* color,
              engine::TextAnchor align) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(Hex(color));
    t->alignment = align;
    t->wrap = true;
    t->raycastTarget = false;
    return t;
}

Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, const char* color, engine::TextAnchor align) {
    return AddText(Node(name, parent, pos, size), text, fontSize, color, align);
}

GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       const std::string& label, const char* color, std::function<void()> onClick,
                       const std::string& labelName) {
    GameObject* o = Node(name, parent, pos, size);
    Image* face = AddImage(o, "button", color, true);
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    // An empty function is not registered, since calling one would throw when the button is
    // clicked.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The text size follows the button's height: a button 100 high gets a label of size 42.
    // AddText turns off the label's raycast, so a press on the words reaches the face.
    AddText(Stretched(labelName, o), label, size.y * 0.42f, "FFFFFF");
    return o;
}

// Fills in only the popup pointer; the other members of the shell stay null until FinishShell has
// run.
Shell BeginShell(engine::Transform& parent, const std::string& name) {
    Shell s;
    auto popup = GameObject::Create(name, &parent);
    s.popup = popup.get();
    s.popup->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = s.popup->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kPopupOrder;
    return s;
}

void FinishShell(Shell& s, Vector2 cardSize, const std::string& title, const char* cardColor,
                 const char* ribbonColor) {
    // The mask hangs on the popup and not on the root, so it stays in place while the dialog
    // slides. Its alpha CC is 204 of 255, or 0.8.
    Image* maskImage = AddImage(Stretched("Mask", s.popup), "", "000000CC");  // one flat colour
    s.root = Stretched("Root", s.popup);
    s.card = Node("Card", s.root, {0, 0}, cardSize);
    s.bg = AddImage(s.card, "popup_card", cardColor, true);
    // The title's ribbon takes no clicks: the close button overlaps its end.
    AddDecor(Node("Ribbon", s.card, {0, cardSize.y * 0.5f - 10}, {kRibbonWidth, 110}), "popup_ribbon",
             ribbonColor);
    // Positions count from the card's centre: on a card 800 high the top edge is at 400, the
    // ribbon's centre at 390 and the title's at 394.
    s.title = Label("Title", s.card, {0, cardSize.y * 0.5f - 6}, {kTitleWidth, 90}, title, 52, "FFFFFF");
    // Added after its parts so its creation measures the card.
    s.animation = s.popup->AddComponent<PopupAnimation>();
    s.animation->_root = engine::Ref<engine::RectTransform>(s.root->GetComponent<engine::RectTransform>());
    s.animation->maskImage = engine::Ref<Image>(maskImage);
    s.animation->bg = engine::Ref<Image>(s.bg);
}

}  // namespace PopupViewKit
