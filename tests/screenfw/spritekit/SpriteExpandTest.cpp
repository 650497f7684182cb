// The nine-slice expansion of a plain toolkit sprite: margin lines per scale, the uv cut, and the
// colours without a sprite.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ToolkitSprite.h"
#include "screenfw/spritekit/SpriteExpand.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

struct Expanded {
    floe_test::TestEngine t;
    engine::ToolkitSprite* sprite = nullptr;
    SpriteExpand* expand = nullptr;
    // The placeholder sprite will do: the lines are fractions of it.
    explicit Expanded(Vector3 scale, engine::Rect uvRate = {0, 0, 1, 1}) {
        auto go = engine::GameObject::Create("Panel");
        go->transform().SetLocalScale(scale);
        sprite = go->AddComponent<engine::ToolkitSprite>();
        sprite->SetColor({1, 0.5f, 0.25f, 1});
        expand = go->AddComponent<SpriteExpand>();
        expand->uvRate = uvRate;
        t.Frames(1);  // Start
    }
    // Column and row lines as fractions of the sprite.
    float Col(int c) const {
        const auto& v = expand->mesh()->vertices;
        return (v[static_cast<size_t>(c)].x - v[0].x) / (v[3].x - v[0].x);
    }
    float Row(int r) const {
        const auto& v = expand->mesh()->vertices;
        return (v[static_cast<size_t>(4 * r)].y - v[0].y) / (v[12].y - v[0].y);
    }
};

TEST(SpriteExpand, MarginsKeepTheirWorldSizeUnderScale) {
    struct Case {
        Vector3 scale;
        float inner0, inner1;
    } cases[] = {
        {{1, 1, 1}, 0.1f, 0.9f},
        {{2, 2, 1}, 0.05f, 0.95f},
        {{-2, -2, 1}, 0.05f, 0.95f},  // by magnitude
        {{0, 0, 1}, 0.1f, 0.9f},      // a zero axis counts as 1, never a division by zero
    };
    for (const Case& c : cases) {
        Expanded e(c.scale);
        ASSERT_EQ(e.expand->mesh()->vertices.size(), 16u);
        EXPECT_NEAR(e.Col(1), c.inner0, 1e-5f) << c.scale.x;
        EXPECT_NEAR(e.Col(2), c.inner1, 1e-5f) << c.scale.x;
        EXPECT_NEAR(e.Row(1), c.inner0, 1e-5f) << c.scale.x;
        EXPECT_NEAR(e.Row(2), c.inner1, 1e-5f) << c.scale.x;
        EXPECT_TRUE(std::isfinite(e.expand->mesh()->vertices[5].x));
    }
}

TEST(SpriteExpand, TrianglesColoursAndTheUvCut) {
    Expanded e({1, 1, 1}, {0.5f, 0, 0.5f, 1});
    const auto& m = *e.expand->mesh();
    EXPECT_EQ(m.GetTriangles().size(), 54u);
    EXPECT_EQ((std::vector<int>(m.GetTriangles().begin(), m.GetTriangles().begin() + 6)),
              (std::vector<int>{0, 4, 5, 0, 5, 1}));
    EXPECT_FLOAT_EQ(m.colors[7].g, 0.5f);  // the sprite's colour
    // The right half of the texture region over the whole sprite (the placeholder's uvs are 0..1).
    EXPECT_FLOAT_EQ(m.uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(m.uv[3].x, 1.f);
    EXPECT_FLOAT_EQ(m.uv[1].x, 0.55f);

    // The mesh is what is drawn.
    EXPECT_TRUE(e.sprite->drawsMesh());
}

TEST(SpriteExpand, WithoutAToolkitSpriteTheColoursStayZero) {
    floe_test::TestEngine t;
    auto go = engine::GameObject::Create("Mesh");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->SetTriangles({0, 3, 1, 2, 3, 0});
    r->SetMesh(mesh);
    auto* expand = go->AddComponent<SpriteExpand>();
    t.Frames(1);
    ASSERT_EQ(mesh->colors.size(), 16u);
    EXPECT_EQ(mesh->colors[5], (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(expand->mesh(), mesh);
}

}  // namespace
