#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "support/TempDir.h"

using engine::Color;
using floe_test::RenderFixture;

namespace {

// A PNG read back with SDL_image, pixels as 0xAARRGGBB.
class Png {
  public:
    explicit Png(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Png() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }
    // At a world point of the fixture's camera.
    uint32_t AtWorld(float x, float y) const {
        return At(static_cast<int>((x + 2.5f) * 40), static_cast<int>((5 - y) * 40));
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// Channels within one step of rounding.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(SdlRenderBackend, ScreenshotOfTheSmallSceneHasItsColours) {
    floe_test::SmallScene f;
    f.camera->backgroundColor = Color{0, 0, 0.2f, 1};
    support::TempDir dir;
    f.Draw();
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(f.Renderer().SaveScreenshot(path));
    Png png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), RenderFixture::kWidth);
    EXPECT_EQ(png.height(), RenderFixture::kHeight);

    const uint32_t background = Color{0, 0, 0.2f, 1}.ToArgb32();
    struct Case {
        float x, y;
        uint32_t argb;
        const char* what;
    };
    for (Case c : {
             Case{0.5f, 0.5f, 0xFF0000FF, "front over back (nearer)"},
             Case{-0.5f, 0.5f, 0xFFFF0000, "back"},
             Case{-0.5f, -0.5f, 0xFFFF8080, "half-transparent white over red"},
             Case{-2, 0, 0xFF00FF00, "tie-b over tie-a"},
             Case{0, 3, 0xFF00FF00, "title"},
             Case{0.75f, -3, 0xFF00FF00, "spill inside the mask"},
             Case{1.25f, -3, background, "spill outside the mask"},
             Case{2, 4, background, "background"},
         })
        EXPECT_TRUE(Near(png.AtWorld(c.x, c.y), c.argb)) << c.what;
}

TEST(SdlRenderBackend, FlashBrightensTowardWhite) {
    RenderFixture f;
    auto* r = f.AddSprite("flash", "red", {0, 0, 0});
    r->material().SetFloat("_FlashAmount", 0.5f);
    auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
    ASSERT_TRUE(backend);
    backend->Draw(f.Draw());
    EXPECT_TRUE(Near(backend->PixelAt(100, 200), 0xFFFF8080));
}

// A 2 x 2 unit sprite whose texture is red on the left and blue on the right, drawn upright,
// flipped, mirrored by scale, turned and tinted: the colour seen left of its centre.
TEST(SdlRenderBackend, FlipsMirrorsTurnsAndTintsOfASprite) {
    struct Case {
        bool flipX, flipY;
        engine::Vector3 scale;
        float turn;
        Color tint;
        uint32_t left, below;  // pixels at (-0.5, 0) and (0, -0.5); 0: not checked
    };
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, grey = 0xFF800000;
    for (Case c : {
             Case{false, false, {1, 1, 1}, 0, Color::white, red, 0},
             Case{true, false, {1, 1, 1}, 0, Color::white, blue, 0},
             Case{false, false, {-1, 1, 1}, 0, Color::white, blue, 0},
             Case{true, false, {-1, 1, 1}, 0, Color::white, red, 0},
             Case{false, false, {1, 1, 1}, 90, Color::white, 0, red},  // the left half turns to the bottom
             Case{false, false, {1, 1, 1}, -90, Color::white, 0, blue},
             Case{false, false, {1, 1, 1}, 0, Color{0.5f, 0.5f, 0.5f, 1}, grey, 0},
         }) {
        RenderFixture f;
        auto sprite = floe_test::SolidSprite("halves", Color::red, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 40; x < 80; ++x) sprite->texture->SetPixel(x, y, Color::blue.ToArgb32());
        f.atlas->Add(sprite);
        auto* r = f.AddSprite("s", "halves", {0, 0, 0});
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->gameObject().transform().SetLocalScale(c.scale);
        r->gameObject().transform().SetLocalEulerAngles({0, 0, c.turn});
        r->SetColor(c.tint);
        auto backend =
            engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
        backend->Draw(f.Draw());
        std::string what = "flip " + std::to_string(c.flipX) + " scale " + std::to_string(c.scale.x) +
                           " turn " + std::to_string(c.turn);
        if (c.left) {
            EXPECT_TRUE(Near(backend->PixelAt(80, 200), c.left)) << what;
        }
        if (c.below) {
            EXPECT_TRUE(Near(backend->PixelAt(100, 220), c.below)) << what << " (below the centre)";
        }
    }
}

TEST(SdlRenderBackend, MissingSpriteDrawsMagenta) {
    RenderFixture f;
    f.AddSprite("lost", "no-such-sprite", {0, 0, 0});  // Find answers none: the renderer has no sprite
    auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
    backend->Draw(f.Draw());
    EXPECT_TRUE(f.Draw().Find("lost")->placeholder);
    EXPECT_TRUE(Near(backend->PixelAt(100, 200), 0xFFFF00FF));
}

TEST(SdlRenderBackend, ScreenshotToAnUnwritablePathFailsWithALogLine) {
    RenderFixture f;
    f.AddSprite("piece", "red", {0, 0, 0});
    f.Draw();
    EXPECT_FALSE(f.Renderer().SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(f.t.log.ContainsSubstring("Screenshot not saved: /nonexistent-dir/shot.png"));
}

}  // namespace

namespace {

// A resized sprite is drawn by the renderer the first frame and from a kept scaled copy once its
// size has held for two frames: the copy must pick the very same pixels, tinted or not, for sizes
// that shrink and grow by uneven ratios. Opaque pixels match exactly; where the sprite is see-through
// the renderer's own blend of a resized copy rounds differently, by at most 2 per channel.
TEST(SdlRenderBackend, AKeptScaledCopyDrawsTheSamePixelsAsTheRenderersOwnScaling) {
    struct Case {
        int px;
        float scale;
        Color tint;
        bool seeThrough;
    };
    for (Case c : {Case{80, 0.73f, Color::white, false}, Case{23, 2.31f, Color::white, false},
                   Case{51, 1.37f, Color{0.6f, 0.9f, 0.3f, 1}, false}, Case{80, 0.73f, Color::white, true},
                   Case{51, 1.37f, Color{1, 1, 1, 0.45f}, true}}) {
        RenderFixture f;
        auto sprite = floe_test::SolidSprite("pattern", Color::red, c.px);
        // Neighbouring pixels differ by at least 3 in red and green, so a shifted pick shows.
        for (int y = 0; y < c.px; ++y)
            for (int x = 0; x < c.px; ++x) {
                const uint32_t alpha = c.seeThrough ? 96 + (x * 7 + y * 3) % 160 : 255;
                sprite->texture->SetPixel(x, y,
                                          (alpha << 24) | (static_cast<uint32_t>(x * 255 / c.px) << 16) |
                                              (static_cast<uint32_t>(y * 255 / c.px) << 8) |
                                              static_cast<uint32_t>((x * y) % 256));
            }
        f.atlas->Add(sprite);
        f.AddSprite("under", "green", {0.2f, 0.1f, 1})->gameObject().transform().SetLocalScale(2);
        auto* r = f.AddSprite("s", "pattern", {0.1f, -0.3f, 0});
        r->gameObject().transform().SetLocalScale(c.scale);
        r->SetColor(c.tint);
        auto backend =
            engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
        backend->Draw(f.Draw());
        std::vector<uint32_t> first;
        for (int y = 0; y < RenderFixture::kHeight; ++y)
            for (int x = 0; x < RenderFixture::kWidth; ++x) first.push_back(backend->PixelAt(x, y));
        for (int frame = 0; frame < 3; ++frame) backend->Draw(f.Draw());
        int differing = 0, far = 0;
        for (int y = 0; y < RenderFixture::kHeight; ++y)
            for (int x = 0; x < RenderFixture::kWidth; ++x) {
                const uint32_t now = backend->PixelAt(x, y),
                               was = first[static_cast<size_t>(y) * RenderFixture::kWidth + x];
                differing += now != was;
                far += !Near(now, was);
            }
        const std::string what = std::to_string(c.px) + " px at scale " + std::to_string(c.scale);
        EXPECT_EQ(far, 0) << what;
        if (!c.seeThrough) {
            EXPECT_EQ(differing, 0) << what;
        }
    }
}

// Opaque pictures are copied without blending; one drawn again see-through in the same frame, or
// over a colour, must still blend. Blue at unit scale and at 2.5x over red and green.
TEST(SdlRenderBackend, AnOpaqueSpriteCoversAndTheSameSpriteSeeThroughStillBlends) {
    for (float scale : {1.f, 2.5f}) {
        RenderFixture f;
        f.AddSprite("floor-left", "red", {-1.25f, 0, 0})->gameObject().transform().SetLocalScale(2.5f);
        f.AddSprite("floor-right", "green", {1.25f, 0, 0})->gameObject().transform().SetLocalScale(2.5f);
        f.AddSprite("solid", "blue", {-1.25f, 0, 0}, "Default", 1)->gameObject().transform().SetLocalScale(scale);
        auto* glass = f.AddSprite("glass", "blue", {1.25f, 0, 0}, "Default", 1);
        glass->gameObject().transform().SetLocalScale(scale);
        glass->SetColor({1, 1, 1, 0.5f});
        auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
        ASSERT_TRUE(backend);
        for (int frame = 0; frame < 3; ++frame) {  // the first frames scale, later ones use the kept copy
            backend->Draw(f.Draw());
            const std::string what = "scale " + std::to_string(scale) + " frame " + std::to_string(frame);
            EXPECT_TRUE(Near(backend->PixelAt(50, 200), 0xFF0000FF)) << what;
            EXPECT_TRUE(Near(backend->PixelAt(150, 200), 0xFF008080)) << what;
        }
    }
}

}  // namespace
