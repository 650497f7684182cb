/*
 * Builds a text label as a new child object: the rect places and sizes it, then the text component
 * gets its content and look.
 */
#include "sdk/CardText.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

engine::Text* AddCardText(engine::GameObject& parent, const char* name, const std::string& text, float size,
                          engine::Vector2 position, engine::Vector2 box, engine::Color color) {
    auto object = engine::GameObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = box;
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->SetColor(color);
    // Labels are also laid over buttons, as AdCard's AddButton does, so the text must not be a
    // pointer target itself.
    label->raycastTarget = false;
    return label;
}

}  // namespace sdk
