#pragma once
// Reveals a UI text one character (UTF-16 unit) every 0.02 s, typewriter fashion.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class TextTypingEffect : public engine::Component {
  public:
    static constexpr double kCharacterTime = 0.02;

    engine::Ref<engine::GameObject> text;  // the object of the text whose visible limit is driven

    // Sets the text, hides all of it and reveals it; a second call runs beside the first.
    void ShowTextAnimation(const std::string& value);

    std::string TypeName() const override { return "TextTypingEffect"; }

  private:
    engine::Routine CoShowTextAnimation(int totalLen);
    engine::Text* Text() const;
};
