#include "screens/popups/PopupViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vector2;

namespace PopupViewKit {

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
    if (!sprite.empty()) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(Hex(color));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

Text* AddText(GameObject* o, const std::string& text, float size, const char* color) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(Hex(color));
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = true;
    t->raycastTarget = false;
    return t;
}

Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, const char* color) {
    return AddText(Node(name, parent, pos, size), text, fontSize, color);
}

GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       const std::string& label, const char* color, std::function<void()> onClick) {
    GameObject* o = Node(name, parent, pos, size);
    Image* face = AddImage(o, "button", color, true);
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    button->onClick.AddListener(std::move(onClick));
    AddText(Stretched("Label", o), label, size.y * 0.42f, "FFFFFF");
    return o;
}

}  // namespace PopupViewKit
