/*
 * Checks the world-space boxes that sprite and mesh renderers report, and which box
 * GetRendererBounds picks for a tree of objects. The tests place objects through their transforms
 * and compare each box with corners worked out by hand. A sprite's box follows from its size and
 * pivot, a mesh's from a box stored in the mesh, and both then go through the object's scale,
 * rotation and position.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextMesh.h"

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;
using floe_test::RenderFixture;

namespace {

void ExpectBounds(const Bounds& b, Vector3 lo, Vector3 hi) {
    for (auto [actual, expected] : {std::pair{b.min(), lo}, {b.max(), hi}}) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    }
}

TEST(Renderer, SpriteBoundsFollowPlacementPivotAndRotation) {
    RenderFixture f;
    auto* r = f.AddSprite("piece", "red", {2, 1, 0.5f});
    r->gameObject().transform().SetLocalScale({3, 1, 1});
    // The unit square is 3 wide after scaling, so x runs from 2 - 1.5 to 2 + 1.5, while y keeps
    // 0.5 on either side of 1.
    ExpectBounds(r->bounds(), {0.5f, 0.5f, 0.5f}, {3.5f, 1.5f, 0.5f});
    r->gameObject().transform().SetLocalEulerAngles({0, 0, 90});
    // The quarter turn swaps the sides: the 3 units now lie along y, from 1 - 1.5 to 1 + 1.5.
    ExpectBounds(r->bounds(), {1.5f, -0.5f, 0.5f}, {2.5f, 2.5f, 0.5f});

    // A copy of its own, so that moving the pivot leaves the sprite it was made from as it was.
    auto corner = std::make_shared<engine::Sprite>(*floe_test::SolidSprite("corner", engine::Color::red));
    corner->pivot = {0, 0};
    auto* c = f.AddSprite("corner", "red", {0, 0, 0});
    c->SetSprite(corner);
    ExpectBounds(c->bounds(), {0, 0, 0}, {1, 1, 0});
}

TEST(Renderer, GetRendererBoundsUsesOwnElseFirstChildElseEmpty) {
    RenderFixture f;
    auto holder = GameObject::Create("holder");
    auto plain = GameObject::Create("plain", holder.get());
    f.AddSprite("first", "red", {5, 0, 0}, "Default", 0, plain.get());  // depth first: before "second"
    f.AddSprite("second", "red", {-5, 0, 0}, "Default", 0, holder.get());
    ExpectBounds(engine::GetRendererBounds(*holder), {4.5f, -0.5f, 0}, {5.5f, 0.5f, 0});

    auto* own = holder->AddComponent<engine::SpriteRenderer>();
    own->SetSprite(engine::Sprites::Find("red"));
    // The holder's own renderer sits at the origin and now wins over both children.
    ExpectBounds(engine::GetRendererBounds(*holder), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0});

    auto empty = GameObject::Create("empty");
    GameObject::Create("child", empty.get());
    EXPECT_TRUE(engine::GetRendererBounds(*empty).IsEmpty());
    EXPECT_EQ(engine::GetRendererBounds(*empty), Bounds{});
}

TEST(Renderer, MeshBoundsAreRecomputedOrSetAndPlacedInTheWorld) {
    RenderFixture f;
    auto mesh = std::make_shared<engine::Mesh>("strip");
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    mesh->SetTriangles({0, 1, 2});
    ExpectBounds(mesh->bounds(), {0, 0, 0}, {2, 1, 0});
    auto go = GameObject::Create("mesh");
    go->transform().SetPosition({1, 1, 0});
    go->transform().SetLocalScale(2);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    EXPECT_TRUE(r->bounds().IsEmpty());
    r->SetMesh(mesh);
    // Scale comes before position: x 0..2 becomes 0 * 2 + 1 = 1 to 2 * 2 + 1 = 5.
    ExpectBounds(r->bounds(), {1, 1, 0}, {5, 3, 0});
    mesh->vertices.push_back({-1, -1, 0});  // not seen until recomputed
    ExpectBounds(mesh->bounds(), {0, 0, 0}, {2, 1, 0});
    mesh->RecalculateBounds();
    ExpectBounds(mesh->bounds(), {-1, -1, 0}, {2, 1, 0});
    // A box set by hand replaces the computed one whatever the vertices are, and the renderer
    // follows it: 10 * 2 + 1 = 21.
    mesh->SetBounds(Bounds::FromMinMax({0, 0, 0}, {10, 10, 0}));
    ExpectBounds(r->bounds(), {1, 1, 0}, {21, 21, 0});
}

}  // namespace
