/*
 * Creates game objects with a RectTransform and dresses them with images, texts and buttons, so
 * that views can be written as short calls. Node and Stretched make the object, AddImage and
 * AddText add a component to an existing one, and Label and MakeButton combine these steps. The
 * results are plain pointers for further setup.
 */
#include "editor/EditorViews.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace EditorViews {

// Text that is not a valid colour gives white instead of failing.
engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color::white); }

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size) {
    auto o = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent) {
    auto o = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o.get();
}

engine::Image* AddImage(engine::GameObject* o, const std::string& sprite, const char* color, bool sliced) {
    auto* image = o->AddComponent<engine::Image>();
    // With an empty name no sprite is set; an unknown name shows the placeholder.
    if (!sprite.empty()) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(Hex(color));
    if (sliced) image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Text* AddText(engine::GameObject* o, const std::string& text, float size, const char* color) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(Hex(color));
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = true;
    return t;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size,
                    const std::string& text, float fontSize, const char* color) {
    return AddText(Node(name, parent, pos, size), text, fontSize, color);
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                           engine::Vector2 size, const std::string& label, const char* color,
                           std::function<void()> onClick) {
    engine::GameObject* o = Node(name, parent, pos, size);
    // The face is sliced so that its borders keep their shape at different button sizes, and it is
    // the graphic the button acts on.
    engine::Image* face = AddImage(o, "button", color, true);
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    button->onClick.AddListener(std::move(onClick));
    // The font follows the height: a button 80 high gets a size of 36.
    engine::Text* t = AddText(Stretched("Label", o), label, size.y * 0.45f, "FFFFFF");
    // The label covers the whole button, so it must let the pointer through to the face.
    t->raycastTarget = false;
    return button;
}

}  // namespace EditorViews
