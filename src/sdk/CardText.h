#pragma once
// Building blocks of the desktop SDK cards (ad, alert, store sheet): a label laid out in its box.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}  // namespace engine

namespace sdk {

// A centred label, not a pointer target, at `position` in a `box` under `parent`.
engine::Text* AddCardText(engine::GameObject& parent, const char* name, const std::string& text, float size,
                          engine::Vector2 position, engine::Vector2 box, engine::Color color);

}  // namespace sdk
