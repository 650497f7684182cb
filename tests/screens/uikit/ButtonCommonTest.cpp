/*
 * Drives a button by calling its pointer handlers directly, then reads the object's scale and the
 * audio system's record. Make sets the type before the first frame, because the button picks its
 * clip and the form to shrink when it starts. The tests then step whole tweens and compare scales
 * at rest, so the number of frames after each handler matters.
 */
#include "screens/uikit/ButtonCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/Services.h"

namespace {

class ButtonCommonTest : public support::ServicesTest {
  protected:
    ButtonCommon& Make(ButtonCommon::ButtonType type) {
        object = engine::GameObject::Create("Button");
        auto* button = object->AddComponent<ButtonCommon>();
        button->buttonType = type;
        // The type must be set before this frame; clip name and default form are ready only after
        // it.
        Frames(1);  // started
        return *button;
    }
    // The record covers the whole test and is not cleared between buttons, which is why three
    // presses in the loop end with a size of 3.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play) clips.push_back(e.clip);
        return clips;
    }
    float Scale() { return object->transform().localScale().x; }

    // Each Make puts a new button here, and Scale reads whichever object was stored last.
    engine::Ref<engine::GameObject> object;
    engine::PointerEventData event;
};

TEST_F(ButtonCommonTest, EachTypeSoundsItsOwnClipOnThePress) {
    const std::pair<ButtonCommon::ButtonType, std::string> cases[] = {
        {ButtonCommon::ButtonType::DEFAULT, "btn_default"},
        {ButtonCommon::ButtonType::SELECT, "btn_onoff"},
        {ButtonCommon::ButtonType::ITEM, "btn_item"},
    };
    for (const auto& [type, clip] : cases) {
        ButtonCommon& button = Make(type);
        EXPECT_EQ(button.soundFilename, clip);
        EXPECT_EQ(button.selectForm.get_if(), object.get_if());  // its own transform when unset
        button.OnPointerDown(event);
        ASSERT_FALSE(Played().empty());
        EXPECT_EQ(Played().back(), clip);
    }
    EXPECT_EQ(Played().size(), 3u);
}

TEST_F(ButtonCommonTest, DraggingOffAndBackFollowsThePointerWithOneSound) {
    ButtonCommon& button = Make(ButtonCommon::ButtonType::DEFAULT);
    // At 60 frames a second 0.2 s is 12 frames; one more covers the frame in which the tween does
    // not yet move.
    constexpr int kTween = 13;  // 0.2 s, from the frame after the call
    button.OnPointerDown(event);
    Frames(kTween);
    EXPECT_FLOAT_EQ(Scale(), ButtonCommon::kPressedScale);
    button.OnPointerExit(event);
    Frames(kTween);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    // The button is still held after the exit, so coming back presses it again, but without a
    // second clip.
    button.OnPointerEnter(event);
    Frames(kTween);
    EXPECT_FLOAT_EQ(Scale(), ButtonCommon::kPressedScale);
    button.OnPointerUp(event);
    Frames(kTween);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    EXPECT_FALSE(button.isClicked);
    EXPECT_EQ(Played(), (std::vector<std::string>{"btn_default"}));
    // Hovering over a button that is not held changes nothing.
    button.OnPointerEnter(event);
    // A full tween's time is allowed, so a shrink wrongly started by the hover would be visible in
    // the scale.
    Frames(kTween);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(ButtonCommonTest, AnotherFormShrinksInsteadOfTheButton) {
    auto form = engine::GameObject::Create("Form");
    object = engine::GameObject::Create("Button");
    auto* button = object->AddComponent<ButtonCommon>();
    button->selectForm = form;
    Frames(1);
    button->OnPointerDown(event);
    Frames(13);
    EXPECT_FLOAT_EQ(form->transform().localScale().x, ButtonCommon::kPressedScale);
    // The button's own scale is read after the same 13 frames, so it was never tweened along with
    // the form.
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

}  // namespace
