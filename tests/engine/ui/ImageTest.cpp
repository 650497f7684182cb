/*
 * Draws one image at a time on a test canvas and checks the resulting draw items: quad corners,
 * texture coordinates and colour. A test sets the image's fields first, then calls Draw and looks
 * the items up by the object name given to Box. Quad corners come back in world units, so they are
 * multiplied by 100 to compare them in canvas units. The last test draws nothing: it steps frames
 * and reads the canvas tint instead.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/UiFixture.h"

using engine::Vector2;

namespace {

// The texture has the sprite's own pixel size, so w and h set both. The empty default border is
// all zeros, which leaves the sprite without slices.
engine::SpritePtr MakeSprite(int w, int h, float ppu = 100, std::array<float, 4> border = {}) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "test";
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = ppu;
    s->border = border;
    s->texture = engine::Texture::Solid("test", w, h, 0xFFFFFFFF);
    return s;
}

TEST(Image, SlicedCornersKeepTheirSizeWhateverTheRect) {
    struct Case {
        Vector2 size;
        float corner;  // expected corner width and height, canvas units
    };
    // The borders need 10 + 10 = 20 units each way. The first two rects have that room and keep
    // corners of 10; the 15 x 15 rect does not, so its corners shrink by 15 / 20 to 7.5.
    for (Case c : {Case{{300, 120}, 10}, Case{{60, 40}, 10}, Case{{15, 15}, 7.5f}}) {
        SCOPED_TRACE(c.size.x);
        floe_test::UiFixture f;
        auto* image = f.Box("panel", {0, 0}, c.size);
        image->SetSprite(MakeSprite(30, 30, 100, {10, 10, 10, 10}));
        image->type = engine::Image::Type::Sliced;
        auto cells = f.Draw().FindAll("panel");
        // Nine parts, bottom row first (the middle ones vanish when the corners fill the rect).
        ASSERT_EQ(cells.size(), c.corner == 10 ? 9u : 4u);
        // Corners run anticlockwise from the bottom left: 0 bottom left, 1 bottom right, 2 top
        // right, 3 top left.
        auto width = [](const engine::DrawItem* d) { return (d->quad[1].x - d->quad[0].x) * 100; };
        auto height = [](const engine::DrawItem* d) { return (d->quad[3].y - d->quad[0].y) * 100; };
        const engine::DrawItem* bottomLeft = cells.front();
        const engine::DrawItem* topRight = cells.back();
        EXPECT_NEAR(width(bottomLeft), c.corner, 1e-3);
        EXPECT_NEAR(height(bottomLeft), c.corner, 1e-3);
        EXPECT_NEAR(width(topRight), c.corner, 1e-3);
        EXPECT_NEAR(height(topRight), c.corner, 1e-3);
        // Measured from outer corner to outer corner, so the parts must reach the whole rect even
        // when the corners have shrunk (7.5 + 7.5 = 15).
        EXPECT_NEAR((topRight->quad[2].x - bottomLeft->quad[0].x) * 100, c.size.x, 1e-3);
        EXPECT_NEAR((topRight->quad[2].y - bottomLeft->quad[0].y) * 100, c.size.y, 1e-3);
        // The corners show the sprite's corners: a third of it each way.
        EXPECT_NEAR(bottomLeft->quadUv[2].x, 1 / 3.f, 1e-5);
        EXPECT_NEAR(bottomLeft->quadUv[2].y, 1 / 3.f, 1e-5);
        // The far corner starts at pixel 20 of 30. This holds for the 15 x 15 rect too: a shrunken
        // corner is scaled down, not cropped.
        EXPECT_NEAR(topRight->quadUv[0].x, 2 / 3.f, 1e-5);
        EXPECT_NEAR(topRight->quadUv[0].y, 2 / 3.f, 1e-5);
    }
}

TEST(Image, FilledHalfShowsHalfOfTheSpriteFromItsOrigin) {
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float x0, x1, y0, y1;  // drawn quad, canvas units
        float u0, u1, v0, v1;
    };
    using M = engine::Image::FillMethod;
    // The 200 x 100 box is centred, so its edges lie at -100, 100, -50 and 50. Half of it from the
    // left is x -100 to 0 with u 0 to 0.5: quad and texture are cut together, so the picture is
    // not squeezed.
    const Case cases[] = {
        {M::Horizontal, engine::Image::Left, -100, 0, -50, 50, 0, 0.5f, 0, 1},
        {M::Horizontal, engine::Image::Right, 0, 100, -50, 50, 0.5f, 1, 0, 1},
        {M::Vertical, engine::Image::Bottom, -100, 100, -50, 0, 0, 1, 0, 0.5f},
        {M::Vertical, engine::Image::Top, -100, 100, 0, 50, 0, 1, 0.5f, 1},
    };
    for (const Case& c : cases) {
        floe_test::UiFixture f;
        auto* image = f.Box("bar", {0, 0}, {200, 100});
        image->SetSprite(MakeSprite(20, 10));
        image->type = engine::Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = 0.5f;
        const engine::DrawItem* item = f.Draw().Find("bar");
        // Leaves the test here when nothing was drawn, since the next lines dereference the item.
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->quad[0].x * 100, c.x0, 1e-3);
        EXPECT_NEAR(item->quad[2].x * 100, c.x1, 1e-3);
        EXPECT_NEAR(item->quad[0].y * 100, c.y0, 1e-3);
        EXPECT_NEAR(item->quad[2].y * 100, c.y1, 1e-3);
        EXPECT_NEAR(item->quadUv[0].x, c.u0, 1e-5);
        EXPECT_NEAR(item->quadUv[2].x, c.u1, 1e-5);
        EXPECT_NEAR(item->quadUv[0].y, c.v0, 1e-5);
        EXPECT_NEAR(item->quadUv[2].y, c.v1, 1e-5);
    }
    floe_test::UiFixture f;
    auto* empty = f.Box("empty", {0, 0}, {200, 100});
    empty->type = engine::Image::Type::Filled;
    empty->fillAmount = 0;
    // A fill of zero gives no draw item at all, rather than a quad without area.
    EXPECT_EQ(f.Draw().Find("empty"), nullptr);
}

TEST(Image, PreserveAspectFitsTheSpriteAndNativeSizeFollowsItsPixels) {
    floe_test::UiFixture f;
    auto* image = f.Box("icon", {0, 0}, {200, 200});
    image->SetSprite(MakeSprite(100, 50));
    image->preserveAspect = true;
    const engine::DrawItem* item = f.Draw().Find("icon");
    ASSERT_TRUE(item);
    // The 2:1 sprite fits the 200 x 200 box by its width: 200 x 100, centred, so y runs from -50
    // to 50 while x still reaches 100.
    EXPECT_NEAR(item->quad[0].y * 100, -50, 1e-3);
    EXPECT_NEAR(item->quad[2].y * 100, 50, 1e-3);
    EXPECT_NEAR(item->quad[2].x * 100, 100, 1e-3);

    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform().sizeDelta, (Vector2{100, 50}));
    image->SetSprite(MakeSprite(64, 32, 50));  // fewer pixels per unit: drawn larger
    image->SetNativeSize();
    // Native size is pixels times 100 over the pixels per unit: 64 * 100 / 50 = 128 and 32 * 100 /
    // 50 = 64.
    EXPECT_EQ(image->rectTransform().sizeDelta, (Vector2{128, 64}));
}

TEST(Image, WithoutASpriteItIsAPlainRectOfItsColour) {
    floe_test::UiFixture f;
    f.Box("plain", {0, 0}, {100, 100}, nullptr, {0.2f, 0.4f, 0.6f, 1});
    const engine::DrawItem* item = f.Draw().Find("plain");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->textureData, nullptr);
    EXPECT_FALSE(item->placeholder);
    EXPECT_EQ(item->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

}  // namespace

// A picture's Update sleeps while it has no fade to run; a fade asked for later wakes it.
TEST(Image, AFadeAskedForAfterFramesWithoutOneStillRuns) {
    floe_test::UiFixture f;
    auto* image = f.Box("panel", {0, 0}, {100, 100});
    // These frames pass with no fade to run, so the request below meets an image that is already
    // idle.
    f.t.Frames(5);
    image->CrossFadeColor(engine::Color::black, 0.1f);
    f.t.Frames(12);  // 0.2 s at 60 frames a second
    // The run is twice the fade's length, so the tint must be exactly black and not merely close
    // to it.
    EXPECT_EQ(image->canvasTint(), engine::Color::black);
}
