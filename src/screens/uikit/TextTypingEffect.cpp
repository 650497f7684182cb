#include "screens/uikit/TextTypingEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

engine::Text* TextTypingEffect::Text() const {
    engine::GameObject* object = text.get_if();
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

void TextTypingEffect::ShowTextAnimation(const std::string& value) {
    engine::Text* t = Text();
    if (!t) return;
    t->text = value;
    t->maxVisibleCharacters = 0;
    StartRoutine(CoShowTextAnimation(engine::Text::Utf16Length(value)));
}

// One unit every 0.02 s on the game clock: a frame longer than that shows every unit that fell
// due in it, so n units are complete after n x 0.02 s at any frame rate.
engine::Routine TextTypingEffect::CoShowTextAnimation(int totalLen) {
    const double start = engine::Time::time();
    int i = 0;
    while (i < totalLen) {
        co_await engine::NextFrame();
        const double elapsed = engine::Time::time() - start;
        const int due = static_cast<int>(std::floor(elapsed / kCharacterTime + 1e-6));
        i = std::min(totalLen, std::max(i, due));
        if (engine::Text* t = Text()) t->maxVisibleCharacters = i;
    }
}
