// The progress cut of a toolkit sprite's quads and uvs.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ToolkitSprite.h"
#include "screenfw/spritekit/SpriteProgress.h"
#include "support/TestEngine.h"

namespace {

// Builds a progress bar on a placeholder sprite in its own engine, runs one frame and lets the
// tests compare the cut mesh with the uncut sprite. The bounds, value and style are set before
// that frame, since the tests read the mesh straight after it. Vertices 0 and 1 are the bottom
// edge and 2 and 3 the top edge, left before right.
struct Bar {
    floe_test::TestEngine t;
    engine::ToolkitSprite* sprite = nullptr;
    SpriteProgress* progress = nullptr;
    Bar(float min, float max, float value, SpriteProgress::eSTYLE style) {
        auto go = engine::GameObject::Create("Bar");
        sprite = go->AddComponent<engine::ToolkitSprite>();
        progress = go->AddComponent<SpriteProgress>();
        progress->min = min;
        progress->max = max;
        progress->value = value;
        progress->eStyle = style;
        t.Frames(1);
    }
};

TEST(SpriteProgress, CutsTheQuadAndItsTextureAtTheValue) {
    struct Case {
        // The fraction is (value - min) / (max - min), held within 0 and 1: 3 between 2 and 4
        // gives 0.5, -1 gives 0 and 20 gives 1.
        float min, max, value, width, uv;  // width: the right edge as a fraction of the sprite
    } cases[] = {{0, 10, 10, 1, 1}, {0, 10, 5, 0.5f, 0.5f}, {0, 10, -1, 0, 0}, {0, 10, 20, 1, 1}, {2, 4, 3, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        Bar b(c.min, c.max, c.value, SpriteProgress::eSTYLE::eLANDSCAPE);
        auto before = engine::SpriteDefinition::FromSprite(engine::Sprites::Placeholder());
        // The full width comes from a fresh definition, because the cut mesh has no width left
        // when the fraction is 0.
        float full = before.positions[1].x - before.positions[0].x;
        const auto& m = *b.progress->mesh();
        EXPECT_NEAR((m.vertices[1].x - m.vertices[0].x) / full, c.width, 1e-5f) << c.value;
        EXPECT_NEAR((m.vertices[3].x - m.vertices[2].x) / full, c.width, 1e-5f) << c.value;
        EXPECT_NEAR(m.uv[1].x, c.uv, 1e-5f) << c.value;
        EXPECT_FLOAT_EQ(m.vertices[2].y, before.positions[2].y);  // the height stays
    }
}

TEST(SpriteProgress, PortraitCutsFromTheBottomAndEqualBoundsChangeNothing) {
    Bar b(0, 10, 2.5f, SpriteProgress::eSTYLE::ePORTRATE);
    const auto& m = *b.progress->mesh();
    // The uncut width serves as the measure of full height, which works because the placeholder is
    // square.
    EXPECT_NEAR((m.vertices[2].y - m.vertices[0].y) / (m.vertices[1].x - m.vertices[0].x), 0.25f, 1e-5f);
    EXPECT_NEAR(m.uv[2].y, 0.25f, 1e-5f);

    // Bounds of 5 and 5 leave a range of zero to divide by. The quad keeps its full width, even
    // with a value below both.
    Bar same(5, 5, 0, SpriteProgress::eSTYLE::eLANDSCAPE);
    auto def = engine::SpriteDefinition::FromSprite(engine::Sprites::Placeholder());
    EXPECT_FLOAT_EQ(same.progress->mesh()->vertices[1].x, def.positions[1].x);
}

}  // namespace
