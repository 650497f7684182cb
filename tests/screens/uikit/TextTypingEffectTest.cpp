/*
 * Checks that a typing effect reveals a text by raising its visible character limit over time. The
 * full string is set at once and only the limit grows, so the tests step frames and read that
 * limit. Its final value is a length in UTF-16 units.
 */
#include "screens/uikit/TextTypingEffect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/Services.h"

namespace {

class TextTypingEffectTest : public support::ServicesTest {
  protected:
    TextTypingEffectTest() {
        object = engine::GameObject::Create("Title");
        text = object->AddComponent<engine::Text>();
        effect = object->AddComponent<TextTypingEffect>();
        effect->text = object;
    }
    engine::Ref<engine::GameObject> object;
    // Both raw pointers belong to the object above, which must outlive them.
    engine::Text* text;
    TextTypingEffect* effect;
};

TEST_F(TextTypingEffectTest, TwentyOneUnitsAreTypedIn042Seconds) {
    effect->ShowTextAnimation("Good Morning to Peace");
    EXPECT_EQ(text->text, "Good Morning to Peace");
    EXPECT_EQ(text->maxVisibleCharacters, 0);
    // The clock steps 1/60 s: a character lands every 0.02 s, the last by the frame at 0.42 s.
    Frames(2);
    // 2/60 s is 0.0333 s, or 1.67 steps of 0.02 s, and only whole steps count.
    EXPECT_EQ(text->maxVisibleCharacters, 1);
    Frames(23);  // 0.4167 s
    // 25/60 / 0.02 = 20.8, so the last character is still hidden.
    EXPECT_EQ(text->maxVisibleCharacters, 20);
    Frames(1);  // 0.4333 s
    EXPECT_EQ(text->maxVisibleCharacters, 21);
    Frames(10);
    EXPECT_EQ(text->maxVisibleCharacters, 21);
}

TEST_F(TextTypingEffectTest, LengthsCountUtf16UnitsAndAnEmptyTextStaysEmpty) {
    EXPECT_EQ(engine::Text::Utf16Length("Peace"), 5);
    // The string is five bytes long, so a byte count would give 5 here.
    EXPECT_EQ(engine::Text::Utf16Length("caf\xC3\xA9"), 4);           // é: one unit
    EXPECT_EQ(engine::Text::Utf16Length("\xF0\x9F\x98\x80!"), 3);     // an emoji: two units
    effect->ShowTextAnimation("");
    Frames(5);
    EXPECT_EQ(text->maxVisibleCharacters, 0);
}

}  // namespace
