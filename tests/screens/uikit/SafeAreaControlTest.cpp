/*
 * Places a rect under a given screen size and safe area and measures how far the control moves it.
 * Run builds a new rect each time, because the control does its work in the first frame from the
 * screen values set beforehand. The table covers a screen with notches and one without, at both
 * locations; the last test covers a screen with no height.
 */
#include "screens/uikit/SafeAreaControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "support/Services.h"

namespace {

class SafeAreaControlTest : public support::ServicesTest {
  protected:
    SafeAreaControlTest() {
        camera = engine::GameObject::Create("Camera");
        // The orthographic size is half the view height, so 6.4 gives 12.8.
        camera->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // a view 12.8 high
    }
    // Resolution and safe area are static engine state and would otherwise carry over into the
    // next test.
    ~SafeAreaControlTest() override { engine::Screen::Reset(); }

    struct Moved {
        float y, notch, bottomNotch;
    };
    Moved Run(SafeAreaControl::Location location, float offset) {
        auto object = engine::GameObject::Create("Rect");
        auto* rect = object->AddComponent<engine::RectTransform>();
        // Starting at 100 and subtracting it on return shows that the control shifts the authored
        // position and does not replace it.
        rect->anchoredPosition = {0, 100};
        auto* control = object->AddComponent<SafeAreaControl>();
        control->location = location;
        control->offset = offset;
        Frames(1);
        return {rect->anchoredPosition.y - 100, control->notchHeightInPixel, control->bottomNotchHeightInPixel};
    }

    engine::Ref<engine::GameObject> camera;
};

TEST_F(SafeAreaControlTest, NotchesTable) {
    using Location = SafeAreaControl::Location;
    struct Case {
        engine::Rect safe;
        Location location;
        float offset;
        float moved, notch, bottomNotch;
    };
    // The offset is turned from pixels into view units: 30 x 12.8 / 2400 = 0.16.
    const float offsetTerm = 30 * 12.8f / 2400;
    // For the first row the top moves by -(0.16 + 40) = -40.16. The BOTTOM rows get the same
    // offset of 30 yet move by the notch alone, 32 or 0.
    const Case cases[] = {
        // A 2400-high screen safe from y 80, 2220 high: (2400 - 2300) x 0.4 on top, 80 x 0.4 below.
        {{0, 80, 1080, 2220}, Location::TOP, 30, -(offsetTerm + 40), 40, 32},
        {{0, 80, 1080, 2220}, Location::BOTTOM, 30, 32, 40, 32},
        // The whole height is safe: no notch, the top moves by the offset term alone.
        {{0, 0, 1080, 2400}, Location::TOP, 30, -offsetTerm, 0, 0},
        {{0, 0, 1080, 2400}, Location::BOTTOM, 30, 0, 0, 0},
    };
    engine::Screen::SetResolution(1080, 2400);
    for (const Case& c : cases) {
        engine::Screen::SetSafeArea(c.safe);
        const Moved m = Run(c.location, c.offset);
        // The tolerance absorbs the float rounding from adding 100 and taking it off again.
        EXPECT_NEAR(m.y, c.moved, 1e-4) << c.safe.y << " " << static_cast<int>(c.location);
        EXPECT_FLOAT_EQ(m.notch, c.notch);
        EXPECT_FLOAT_EQ(m.bottomNotch, c.bottomNotch);
    }
}

TEST_F(SafeAreaControlTest, AZeroScreenHeightMovesNothing) {
    engine::Screen::SetResolution(0, 0);
    engine::Screen::SetSafeArea({0, 0, 0, 0});
    for (auto location : {SafeAreaControl::Location::TOP, SafeAreaControl::Location::BOTTOM}) {
        const Moved m = Run(location, 30);
        // A division by the zero height could give NaN, which equals nothing, so this check
        // catches that as well.
        EXPECT_EQ(m.y, 0);
        EXPECT_FALSE(std::isnan(m.notch));
    }
}

}  // namespace
