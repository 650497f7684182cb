// The desktop's alert card: modal above the screen lock, answered by its buttons or keys, once.
#include "sdk/device/AlertCard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "modules/core/ScreenLock.h"
#include "support/Services.h"

namespace {

using sdk::AlertCard;

// Sets up a screen, a camera and the render system for the card to be drawn and tapped. The
// answers vector collects every result, so the tests can check both which label came and that each
// card answered once.
class AlertCardTest : public support::ServicesTest {
  protected:
    AlertCardTest() {
        engine::Screen::SetResolution(720, 1280);
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        // The orthographic size is half the visible height: 12.8 units for 1280 pixels, or 100
        // pixels to a unit.
        cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        Engine().System<engine::RenderSystem>();
        OrvModule::Core::ScreenLock::IsLock(false);
    }
    ~AlertCardTest() override {
        // An open card still holds a callback into this fixture, so it is cancelled while answers
        // exists. The lock and the resolution are global and are put back for the tests that
        // follow.
        if (AlertCard* card = AlertCard::Current()) card->Cancel();
        OrvModule::Core::ScreenLock::Unlock();
        engine::Screen::SetResolution(1080, 1920);
    }
    void Open(const std::string& positive, const std::string& negative) {
        AlertCard::Show("Gift", "Take it?", positive, negative,
                        [this](const std::optional<std::string>& label) { answers.push_back(label); });
        Frames(1);
    }
    // Press and release fall into separate frames, so the button sees a down and then an up. A
    // failed assertion leaves only this helper, not the calling test.
    void Tap(const std::string& path) {
        engine::GameObject* target = engine::InputScript::FindPath(path);
        ASSERT_NE(target, nullptr) << path;
        engine::Input::PressOn(*target);
        Frames(1);
        engine::Input::ReleaseOn(*target);
        Frames(1);
    }
    std::vector<std::optional<std::string>> answers;
};

TEST_F(AlertCardTest, ButtonsAnswerTheirLabelsAboveTheScreenLock) {
    OrvModule::Core::ScreenLock::Lock("Buying");
    Open("Yes", "No");
    // Drawn over the lock's curtain.
    const engine::DrawList& list = Engine().System<engine::RenderSystem>().drawList();
    // Later items are drawn over earlier ones, so a higher index means nearer to the viewer. The
    // -1 stands for not found; without the check on curtainAt, a missing curtain would let the
    // comparison pass.
    int curtainAt = -1, panelAt = -1;
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i].objectName == "curtain") curtainAt = static_cast<int>(i);
        if (list.items[i].objectName == "Panel") panelAt = static_cast<int>(i);
    }
    ASSERT_GE(curtainAt, 0);
    EXPECT_GT(panelAt, curtainAt);

    // The lock taken at the start is still held here, so the tap also shows that the card gets
    // input through it.
    Tap("SystemAlert/Negative");
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"No"}));
    EXPECT_FALSE(AlertCard::IsOpen());

    Open("Yes", "No");
    Tap("SystemAlert/Positive");
    EXPECT_EQ(answers.back(), "Yes");
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(AlertCardTest, OneButtonCardHasNoNegativeAndKeysAnswerOnlyTheCard) {
    Open("OK", "");
    // An empty negative label builds no second button.
    EXPECT_EQ(engine::InputScript::FindPath("SystemAlert/Negative"), nullptr);
    engine::Input::PressKey("Escape");
    Frames(1);
    EXPECT_FALSE(engine::Input::GetBackKeyUp()) << "the back key stays with the card";
    // Escape cancels the card, which is reported as an answer without a label.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt}));

    Open("OK", "");
    // Return gives the same answer as a tap on the positive button.
    engine::Input::PressKey("Return");
    Frames(1);
    EXPECT_EQ(answers.back(), "OK");
    // Closed: the keys reach the game again.
    engine::Input::PressKey("Escape");
    Frames(1);
    EXPECT_TRUE(engine::Input::GetBackKeyUp());
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(AlertCardTest, ASecondCardCancelsTheFirst) {
    // Showing B ends A first, so the empty answer of A is there before B has been touched.
    Open("A", "");
    Open("B", "");
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt}));
    Tap("SystemAlert/Positive");
    EXPECT_EQ(answers.back(), "B");
}

}  // namespace
