// A mask shaped by a mesh: a black full-view plane drawn "visible outside" a star-shaped mask is
// a plane with a star hole.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/RenderFixture.h"
#include "engine/render/SdlRenderBackend.h"

namespace {

using engine::Color;
using engine::Vector2;

// Five points of radius 1 (the first straight up) between inner corners of radius 0.4, as a fan
// around the centre.
engine::MeshPtr Star() {
    auto mesh = std::make_shared<engine::Mesh>("star");
    mesh->vertices.push_back({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        float r = i % 2 ? 0.4f : 1.f;
        mesh->vertices.push_back({r * std::cos(angle), r * std::sin(angle), 0});
    }
    std::vector<int> triangles;
    for (int i = 0; i < 10; ++i) triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % 10});
    mesh->SetTriangles(triangles);
    return mesh;
}

struct StarHole : floe_test::RenderFixture {
    engine::SpriteMask* mask = nullptr;
    engine::SpriteRenderer* curtain = nullptr;

    StarHole() {
        AddSprite("under", "red", {0, 0, 0})->gameObject().transform().SetLocalScale(10);
        curtain = AddSprite("curtain", "blue", {0, 0, -1});
        curtain->gameObject().transform().SetLocalScale({5, 10, 1});
        curtain->SetColor(Color::black);
        curtain->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
        auto go = engine::GameObject::Create("spot");
        mask = go->AddComponent<engine::SpriteMask>();
        mask->mesh = Star();
    }
    const engine::DrawMask& Mask() {
        const auto& list = Draw();
        EXPECT_EQ(list.masks.size(), 1u);
        return list.masks.front();
    }
};

TEST(MeshMask, CoversTheStarAndFollowsScaleAndRotation) {
    StarHole f;
    // Between two points at 0.6 from the centre lies outside; so does a corner of the star's box.
    float between = std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> / 5;
    Vector2 notch{0.6f * std::cos(between), 0.6f * std::sin(between)};
    struct Case {
        float scale, turn;
        Vector2 at;
        bool covered;
        const char* what;
    };
    for (Case c : {
             Case{1, 0, {0, 0}, true, "centre"},
             Case{1, 0, {0, 0.95f}, true, "top point"},
             Case{1, 0, notch, false, "notch between points"},
             Case{1, 0, {0.9f, 0.9f}, false, "inside the box, outside the star"},
             Case{1, 0, {3, 3}, false, "far away"},
             Case{2, 0, {0, 1.9f}, true, "top point scaled 2"},
             Case{2, 0, {0, 2.1f}, false, "past the scaled point"},
             Case{1, 180, {0, -0.95f}, true, "point turned downwards"},
             Case{1, 180, {0, 0.95f}, false, "no point upwards once turned"},
             Case{0, 0, {0, 0}, false, "scaled to nothing"},
         }) {
        f.mask->transform().SetLocalScale(c.scale);
        f.mask->transform().SetLocalEulerAngles({0, 0, c.turn});
        EXPECT_EQ(f.Mask().Covers(c.at), c.covered) << c.what;
    }
    f.mask->transform().SetLocalScale(0);
    EXPECT_EQ(f.mask->bounds().size.x, 0);

    f.mask->transform().SetLocalScale(2);
    f.mask->transform().SetLocalEulerAngles({});
    f.mask->transform().SetPosition({1, 1, 0});
    engine::Bounds b = f.mask->bounds();
    EXPECT_NEAR(b.max().y, 3, 1e-5);
    EXPECT_NEAR(b.min().x, 1 - 2 * std::cos(std::numbers::pi_v<float> / 10), 1e-5);
    const auto& list = f.Draw();
    EXPECT_FALSE(list.Visible(*list.Find("curtain"), {1, 1}));
    EXPECT_TRUE(list.Visible(*list.Find("curtain"), {-2, -4}));
    EXPECT_EQ(list.TopmostAt({1, 1})->objectName, "under");
}

// The hole in a 720 x 1280 frame, drawn by the software renderer: red through the star, black
// around it, and a frame not slowed to a crawl by the per-pixel mask test.
TEST(MeshMask, AFullFramePlaneShowsTheHoleInItsPixels) {
    StarHole f;
    engine::Screen::SetResolution(720, 1280);
    f.mask->transform().SetLocalScale(2);
    auto backend = engine::SdlRenderBackend::CreateOffscreen(720, 1280);
    ASSERT_TRUE(backend);
    f.t.Frames(1);
    const auto& list = f.Renderer().drawList();
    backend->Draw(list);
    auto at = [&](float x, float y) {
        Vector2 p = list.WorldToPixel({x, y, 0});
        return backend->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFFu;
    };
    EXPECT_EQ(at(0, 0), 0xFF0000u);
    EXPECT_EQ(at(0, 1.8f), 0xFF0000u);
    EXPECT_EQ(at(1.8f, 1.8f), 0u);
    EXPECT_EQ(at(-2, -4), 0u);
}

// The backend fills the mesh's triangles row by row rather than testing each pixel: the picture
// agrees with the draw list's own test at every pixel centre but a few on the star's edges.
TEST(MeshMask, ThePixelsAgreeWithTheDrawListsTest) {
    StarHole f;
    f.mask->transform().SetLocalScale(1.7f);
    f.mask->transform().SetLocalEulerAngles({0, 0, 30});
    f.mask->transform().SetPosition({0.3f, -0.6f, 0});
    auto backend = engine::SdlRenderBackend::CreateOffscreen(floe_test::RenderFixture::kWidth,
                                                             floe_test::RenderFixture::kHeight);
    ASSERT_TRUE(backend);
    const auto& list = f.Draw();
    backend->Draw(list);
    const engine::DrawItem& curtain = *list.Find("curtain");
    int holes = 0, disagree = 0;
    for (int y = 0; y < floe_test::RenderFixture::kHeight; ++y)
        for (int x = 0; x < floe_test::RenderFixture::kWidth; ++x) {
            engine::Vector3 w =
                list.PixelToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            bool red = (backend->PixelAt(x, y) & 0xFFFFFFu) == 0xFF0000u;
            holes += red;
            disagree += red == list.Visible(curtain, {w.x, w.y});
        }
    EXPECT_GT(holes, 3000);  // about 1.7^2 * 1.18 units of 1600 px each
    EXPECT_LT(disagree, 20);
}

}  // namespace
