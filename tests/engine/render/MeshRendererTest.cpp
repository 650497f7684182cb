/*
 * Draws small quads through a MeshRenderer and looks at the result at two levels: the items placed
 * in the draw list, and the pixels of an offscreen backend. Strip supplies the geometry, with a
 * texture range that can run past 1. The tests also cover what the renderer keeps between frames,
 * namely its hold on a mesh and its warning about a missing texture.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "engine/render/SdlRenderBackend.h"

using engine::Color;
using engine::GameObject;
using floe_test::RenderFixture;

namespace {

// A quad x -1..1, y -0.5..0.5 whose u runs 0..uMax.
engine::MeshPtr Strip(float uMax) {
    auto mesh = std::make_shared<engine::Mesh>("dash");
    mesh->vertices = {{-1, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {-1, 0.5f, 0}};
    mesh->uv = {{0, 0}, {uMax, 0}, {uMax, 1}, {0, 1}};
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST(MeshRenderer, EachSubMeshIsOneItemWithVertexColoursAndTint) {
    RenderFixture f;
    auto mesh = Strip(1);
    // Fewer colours than vertices is allowed: vertices 0 and 1 are red, 2 and 3 have no entry.
    mesh->colors = {Color::red, Color::red};  // the rest read white
    mesh->SetTriangles({0, 1, 2}, 0);
    // Index 9 is outside the four vertices, so that triangle is dropped while its neighbour in the
    // same submesh is still drawn.
    mesh->SetTriangles({0, 2, 3, 0, 3, 9}, 1);  // the second triangle points past the vertices
    auto go = GameObject::Create("outline");
    go->transform().SetPosition({1, 0, 0});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->sortingLayerName = "GameBoard";
    r->material().SetColor(Color{1, 1, 1, 0.5f});
    r->material().SetMainTextureOffset({0.25f, 0});
    const auto items = f.Draw().FindAll("outline");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(items[1]->indices, (std::vector<int>{0, 2, 3}));
    // Item vertices are in world space: local x 1 plus the object's x 1 gives 2.
    EXPECT_EQ(items[0]->vertices[1].position, (engine::Vector3{2, -0.5f, 0}));
    EXPECT_EQ(items[0]->vertices[1].color, Color::red);
    EXPECT_EQ(items[0]->vertices[2].color, Color::white);
    // The material's offset is already added to the uv: u 1 + 0.25 = 1.25.
    EXPECT_EQ(items[0]->vertices[1].uv, (engine::Vector2{1.25f, 0}));
    EXPECT_EQ(items[0]->color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(items[0]->sortingLayerName, "GameBoard");
}

TEST(MeshRenderer, ReplacedMeshIsReleased) {
    RenderFixture f;
    auto* r = GameObject::Create("m")->AddComponent<engine::MeshRenderer>();
    std::weak_ptr<engine::Mesh> old;
    {
        auto first = Strip(1);
        old = first;
        r->SetMesh(first);
    }
    // One frame is drawn with the first mesh, so a reference kept from drawing would also keep the
    // weak pointer alive and fail the test.
    f.Draw();
    r->SetMesh(Strip(2));
    EXPECT_TRUE(old.expired());
}

TEST(MeshRenderer, UvsPastOneRepeatTheTexture) {
    RenderFixture f;
    // Left half red, right half blue.
    auto texture = std::make_shared<engine::Sprite>();
    texture->name = "halves";
    texture->width = 8;
    texture->height = 8;
    texture->texture = engine::Texture::Solid("halves", 8, 8, Color::red.ToArgb32());
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) texture->texture->SetPixel(x, y, Color::blue.ToArgb32());
    f.atlas->Add(texture);
    auto* r = GameObject::Create("dash")->AddComponent<engine::MeshRenderer>();
    r->SetMesh(Strip(2));
    r->material().SetMainTexture("halves");
    auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
    backend->Draw(f.Draw());
    // The strip covers pixels x 60..140; two repeats make four 20 px stripes.
    std::vector<uint32_t> stripes;
    // Each sample lies 5 px into its stripe, away from the colour edges, on the strip's middle
    // row.
    for (int x : {65, 85, 105, 125}) stripes.push_back(backend->PixelAt(x, 200));
    EXPECT_EQ(stripes, (std::vector<uint32_t>{Color::red.ToArgb32(), Color::blue.ToArgb32(),
                                              Color::red.ToArgb32(), Color::blue.ToArgb32()}));
}

TEST(MeshRenderer, MissingTextureIsAVisiblePlaceholder) {
    RenderFixture f;
    auto* r = GameObject::Create("dash")->AddComponent<engine::MeshRenderer>();
    r->SetMesh(Strip(1));
    r->material().SetMainTexture("no_such_texture");
    const auto& list = f.Draw();
    EXPECT_TRUE(list.Find("dash")->placeholder);
    EXPECT_EQ(f.t.log.Count(engine::LogType::Warning), 1u);
    // The lookup fails again in the second frame, but the count stays at 1: the warning is not
    // repeated for each frame.
    f.Draw();
    EXPECT_EQ(f.t.log.Count(engine::LogType::Warning), 1u);
}

}  // namespace
