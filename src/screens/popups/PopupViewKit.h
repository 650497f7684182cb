#pragma once
// The building blocks of the code-built popups: rect nodes, pictures, labels and buttons, and button
// callbacks that do nothing once their handler is gone.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace PopupViewKit {

// "RRGGBB" or "RRGGBBAA"; white when the text is not a colour.
engine::Color Hex(const char* hex);
// A child with a rect of `size` at `pos` from its parent's centre.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                         engine::Vector2 size);
// A child that fills its parent.
engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
// A picture on o: the sprite by name (a placeholder when missing), tinted; nine-sliced when asked.
engine::Image* AddImage(engine::GameObject* o, const std::string& sprite, const char* color = "FFFFFF",
                        bool sliced = false);
// A centred, wrapping text on o that takes no clicks.
engine::Text* AddText(engine::GameObject* o, const std::string& text, float size, const char* color);
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                    engine::Vector2 size, const std::string& text, float fontSize, const char* color);
// A button named `name` with a sliced face of `color` and a white label.
engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                               engine::Vector2 size, const std::string& label, const char* color,
                               std::function<void()> onClick);

template <typename H, typename M>
std::function<void()> Call(H* handler, M method) {
    return [ref = engine::Ref<H>(handler), method] {
        if (H* h = ref.get_if()) (h->*method)();
    };
}

template <typename H>
std::function<void(bool)> CallBool(H* handler, void (H::*method)(bool)) {
    return [ref = engine::Ref<H>(handler), method](bool on) {
        if (H* h = ref.get_if()) (h->*method)(on);
    };
}

}  // namespace PopupViewKit
