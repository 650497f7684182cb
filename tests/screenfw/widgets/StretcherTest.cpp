// Stretchers: dimensions per camera mode and side, the scale of a plain sprite, and the cases that
// leave things as they are.
#include <gtest/gtest.h>

#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/SlicedSprite.h"
#include "screenfw/KitFixture.h"
#include "screenfw/widgets/Stretcher.h"

namespace {

using Mode = engine::ToolkitCamera::AutoScaleMode;
using Side = Stretcher::STRETCH_SIDE;

class StretcherTest : public floe_test::KitTest {
  protected:
    engine::ToolkitCamera* kit = nullptr;
    StretcherTest() {
        // Narrower than the native 640 x 960, so that fitting the height and fitting the width
        // give different views.
        engine::Screen::SetResolution(540, 960);
        kit = AddToolkitCamera();
    }
    // Each call builds a fresh 200 x 100 sprite and returns its dimensions after one frame. The
    // mode is set on the shared camera and stays there until the next call changes it.
    engine::Vector2 Stretch(Mode mode, Side side, bool rateMaintain) {
        kit->resolutionOverride.autoScaleMode = mode;
        auto go = engine::GameObject::Create("Back", root);
        auto* sliced = go->AddComponent<engine::SlicedSprite>();
        sliced->SetDimensions({200, 100});
        auto* s = go->AddComponent<Stretcher>();
        s->cam = engine::Ref<engine::ToolkitCamera>(kit);
        s->side = side;
        s->rateMaintain = rateMaintain;
        Frames(1);
        engine::Vector2 d = sliced->dimensions();
        // d is a copy, so the object can go before the next case adds its own.
        engine::GameObject::DestroyImmediate(go.get());
        return d;
    }
};

TEST_F(StretcherTest, DimensionsByModeAndSide) {
    // Native 640 x 960 on a 540 x 960 screen; the sprite starts at 200 x 100 px.
    const float fitW = 640.f / 540 * 960;
    // FitHeight shows 540 x 960 px; FitWidth widens 540 to 640, so the height becomes 960 * 640 /
    // 540 = 1137.8. With rateMaintain, HORIZONTAL scales the height along: 100 * 640 / 200 = 320.
    // VIRTICAL keeps the width of 200 either way, and under FitWidth it changes nothing when
    // rateMaintain is off.
    struct Case {
        Mode mode;
        Side side;
        bool rateMaintain;
        engine::Vector2 dims;
    } cases[] = {
        {Mode::FitHeight, Side::VIRTICAL, true, {200, 960}},
        {Mode::FitHeight, Side::HORIZONTAL, true, {540, 270}},
        {Mode::FitHeight, Side::HORIZONTAL, false, {540, 100}},
        {Mode::FitHeight, Side::BOTH, true, {540, 960}},
        {Mode::FitWidth, Side::VIRTICAL, true, {200, fitW}},
        {Mode::FitWidth, Side::VIRTICAL, false, {200, 100}},
        {Mode::FitWidth, Side::HORIZONTAL, true, {640, 320}},
        {Mode::FitWidth, Side::HORIZONTAL, false, {640, 100}},
        {Mode::FitWidth, Side::BOTH, true, {640, fitW}},
        {Mode::None, Side::BOTH, true, {200, 100}},
    };
    for (const Case& c : cases) {
        engine::Vector2 d = Stretch(c.mode, c.side, c.rateMaintain);
        EXPECT_NEAR(d.x, c.dims.x, 1e-3f) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.side);
        EXPECT_NEAR(d.y, c.dims.y, 1e-3f) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.side);
    }
}

TEST_F(StretcherTest, APlainSpriteIsScaledToTheView) {
    engine::Screen::SetResolution(640, 960);
    auto go = engine::GameObject::Create("Back", root);
    // The scale of 3 has to vanish: the stretcher resets the transform to 1 and puts the fit into
    // the sprite's own scale, or the two would multiply.
    go->transform().SetLocalScale(3);
    auto* sprite = go->AddComponent<engine::ToolkitSprite>();
    auto* s = go->AddComponent<Stretcher>();
    s->cam = engine::Ref<engine::ToolkitCamera>(kit);
    Frames(1);
    engine::Vector2 size = sprite->CurrentSprite() ? sprite->CurrentSprite()->worldSize()
                                                   : engine::Sprites::Placeholder()->worldSize();
    EXPECT_EQ(go->transform().localScale(), engine::Vector3::One());
    // 640 x 960 px make a view of 6.4 x 9.6 units, at 100 px a unit; divided by the sprite's size
    // this gives its scale.
    EXPECT_NEAR(sprite->scale().x, 6.4f / size.x, 1e-4f);
    EXPECT_NEAR(sprite->scale().y, 9.6f / size.y, 1e-4f);
}

TEST_F(StretcherTest, NothingWithoutARendererOrAView) {
    auto bare = engine::GameObject::Create("Bare", root);
    bare->transform().SetLocalScale(3);
    // With no sprite beside the stretcher the object keeps its scale of 3, unlike the plain
    // sprite's object, which is reset to 1.
    bare->AddComponent<Stretcher>()->cam = engine::Ref<engine::ToolkitCamera>(kit);
    engine::Screen::SetResolution(0, 0);
    auto go = engine::GameObject::Create("Back", root);
    auto* sprite = go->AddComponent<engine::ToolkitSprite>();
    go->AddComponent<Stretcher>()->cam = engine::Ref<engine::ToolkitCamera>(kit);
    Frames(1);
    EXPECT_EQ(bare->transform().localScale(), (engine::Vector3{3, 3, 3}));
    EXPECT_EQ(sprite->scale(), engine::Vector3::One());  // no NaN scale from an empty view
}

}  // namespace
