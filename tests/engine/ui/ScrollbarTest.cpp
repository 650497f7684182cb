/*
 * Drives a scrollbar through its setters and through the pointer, and checks the handle's anchors,
 * the value and the notifications. Bar builds the track and handle, records the values announced
 * and runs one frame, so a test starts from a bar that is laid out.
 */
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiFixture.h"

using engine::Scrollbar;
using engine::Vector2;

namespace {

// A 20 x 400 bar at the screen's centre (pixels 350-370 x 440-840) with a handle.
struct Bar : floe_test::UiFixture {
    Scrollbar* bar = nullptr;
    engine::RectTransform* handle = nullptr;
    std::vector<float> values;
    explicit Bar(Scrollbar::Direction direction) {
        auto* track = Box("Bar", {0, 0}, {20, 400});
        // Created with no size of its own: its extent comes from the anchors that the scrollbar
        // writes.
        auto* h = Box("Handle", {0, 0}, {0, 0}, &track->gameObject());
        handle = &h->rectTransform();
        bar = track->gameObject().AddComponent<Scrollbar>();
        bar->handleRect = handle;
        bar->direction = direction;
        // The listener keeps a pointer to this object, so a Bar must stay where it was built.
        bar->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        t.Frames(1);
    }
};

TEST(Scrollbar, SizeAndValuePlaceTheHandleAlongItsDirection) {
    struct Case {
        Scrollbar::Direction direction;
        float value, size;
        Vector2 anchorMin, anchorMax;
    };
    using D = Scrollbar::Direction;
    // The handle starts at value * (1 - size) along its direction: value 1 with size 0.25 covers
    // 0.75 to 1. The reversed directions count from the far end, so value 0 with size 0.2 covers
    // 0.8 to 1.
    const Case cases[] = {
        {D::BottomToTop, 0, 0.25f, {0, 0}, {1, 0.25f}}, {D::BottomToTop, 1, 0.25f, {0, 0.75f}, {1, 1}},
        {D::TopToBottom, 0, 0.25f, {0, 0.75f}, {1, 1}}, {D::LeftToRight, 0.5f, 0.5f, {0.25f, 0}, {0.75f, 1}},
        {D::RightToLeft, 0, 0.2f, {0.8f, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        Bar b(c.direction);
        b.bar->SetSize(c.size);
        b.bar->SetValue(c.value);
        // No frame has run since the setters, so they must move the anchors at once.
        EXPECT_NEAR(b.handle->anchorMin.x, c.anchorMin.x, 1e-5);
        EXPECT_NEAR(b.handle->anchorMin.y, c.anchorMin.y, 1e-5);
        EXPECT_NEAR(b.handle->anchorMax.x, c.anchorMax.x, 1e-5);
        EXPECT_NEAR(b.handle->anchorMax.y, c.anchorMax.y, 1e-5);
    }
}

TEST(Scrollbar, TheValueIsClampedAndNotifiedOnlyWhenItChanges) {
    Bar b(Scrollbar::Direction::BottomToTop);
    b.bar->SetValue(1.5f);
    b.bar->SetValue(1);
    b.bar->SetValueWithoutNotify(0.3f);
    b.bar->SetValue(-2);
    // 1.5 is clamped to 1 and announced, the second 1 changes nothing, 0.3 is silent, and -2 is
    // clamped to 0 and announced.
    EXPECT_EQ(b.values, (std::vector<float>{1, 0}));
    EXPECT_EQ(b.bar->value(), 0);
}

TEST(Scrollbar, DraggingTheHandleKeepsItUnderThePointerAndATrackPressJumps) {
    Bar b(Scrollbar::Direction::BottomToTop);
    b.bar->SetSize(0.5f);
    b.bar->SetValue(0);
    b.values.clear();
    // Lets the handle's rect catch up with its new anchors before the pointer has to hit it.
    b.t.Frames(1);
    // The handle covers pixels 440-640; grabbed 50 px above its centre, dragged up 100 px.
    engine::Input::Press({360, 590});
    b.t.Frames(1);
    engine::Input::Move({360, 690});
    b.t.Frames(1);
    engine::Input::Release({360, 690});
    b.t.Frames(1);
    // The handle can travel 400 - 200 = 200 px, so 100 px is 0.5. Had it jumped to centre on the
    // pointer, the value would be 0.75.
    EXPECT_NEAR(b.bar->value(), 0.5f, 1e-4);
    // A press on the track above the handle centres it there, as far as it goes.
    engine::Input::Press({360, 830});
    engine::Input::Release({360, 830});
    b.t.Frames(1);
    // Centring on 830 would ask for (830 - 540) / 200 = 1.45, which is clamped to 1.
    EXPECT_NEAR(b.bar->value(), 1, 1e-4);
}

}  // namespace
