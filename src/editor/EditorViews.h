#pragma once
// Small builders for the editor's views, on the 768 x 1366 reference layout.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace EditorViews {

engine::Color Hex(const char* hex);
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size);
engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
// A plain rect of its colour when `sprite` is empty.
engine::Image* AddImage(engine::GameObject* o, const std::string& sprite, const char* color = "FFFFFF",
                        bool sliced = false);
engine::Text* AddText(engine::GameObject* o, const std::string& text, float size, const char* color);
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size,
                    const std::string& text, float fontSize, const char* color);
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                           engine::Vector2 size, const std::string& label, const char* color,
                           std::function<void()> onClick);

}  // namespace EditorViews
