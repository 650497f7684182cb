#pragma once
// The building blocks of the code-built popups: rect nodes, pictures, labels and buttons, and button
// callbacks that do nothing once their handler is gone.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

class PopupAnimation;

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
// The same for art that lies over buttons or cards: it takes no clicks.
engine::Image* AddDecor(engine::GameObject* o, const std::string& sprite, const char* color = "FFFFFF",
                        bool sliced = false);
// A wrapping text on o that takes no clicks.
engine::Text* AddText(engine::GameObject* o, const std::string& text, float size, const char* color,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                    engine::Vector2 size, const std::string& text, float fontSize, const char* color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button named `name` with a sliced face of `color` and a white label in the child `labelName`;
// without onClick its owner hooks the click later.
engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                               engine::Vector2 size, const std::string& label, const char* color,
                               std::function<void()> onClick, const std::string& labelName = "Label");

// A dialog: the popup object (a drawing unit of its own, so the popup manager can lift it over the
// one below), its dimming mask, the root the animation slides, the card and its titled ribbon.
struct Shell {
    engine::GameObject* popup = nullptr;
    engine::GameObject* root = nullptr;  // moved by the animation
    engine::GameObject* card = nullptr;  // the dialog's parts sit on it
    engine::Image* bg = nullptr;
    engine::Text* title = nullptr;
    PopupAnimation* animation = nullptr;
};
Shell BeginShell(engine::Transform& parent, const std::string& name);
void FinishShell(Shell& s, engine::Vector2 cardSize, const std::string& title, const char* cardColor,
                 const char* ribbonColor);
// The handler goes on the popup object before the dialog's parts.
template <typename H>
Shell MakeShell(engine::Transform& parent, const std::string& name, engine::Vector2 cardSize,
                const std::string& title, H** handler, const char* cardColor = "FFF8E1",
                const char* ribbonColor = "FFFFFF") {
    Shell s = BeginShell(parent, name);
    *handler = s.popup->AddComponent<H>();
    FinishShell(s, cardSize, title, cardColor, ribbonColor);
    return s;
}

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
