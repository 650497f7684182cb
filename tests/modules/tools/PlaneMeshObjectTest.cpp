/*
 * Checks the flat four-vertex mesh that a plane component builds for its renderer, once when the
 * component starts and again whenever BuildMesh is called. Colours reach the mesh only when there
 * is one for each vertex.
 */
#include "modules/tools/PlaneMeshObject.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/Services.h"

namespace {

class PlaneMeshObjectTest : public support::ServicesTest {};

TEST_F(PlaneMeshObjectTest, BuildsAScaledQuadWhenItStarts) {
    auto obj = engine::GameObject::Create("plane");
    auto* plane = obj->AddComponent<PlaneMeshObject>();
    // The scale is a half extent: x = 2 spans -2 to 2, and y = 3 spans -3 to 3. The z value has no
    // effect on the vertices.
    plane->scale = {2, 3, 9};
    EXPECT_EQ(plane->mesh(), nullptr);
    Frames();
    const auto& mesh = *obj->GetComponent<engine::MeshRenderer>()->mesh();
    EXPECT_EQ(mesh.vertices, (std::vector<engine::Vector3>{{-2, -3, 0}, {-2, 3, 0}, {2, -3, 0}, {2, 3, 0}}));
    EXPECT_EQ(mesh.uv, (std::vector<engine::Vector2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // Both triangles share the diagonal from vertex 0 to vertex 3.
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 3, 0, 3, 2}));
    EXPECT_TRUE(mesh.colors.empty());
    EXPECT_EQ(plane->color(), engine::Color::white);
}

TEST_F(PlaneMeshObjectTest, RecolouringNeedsFourColours) {
    auto obj = engine::GameObject::Create("plane");
    auto* plane = obj->AddComponent<PlaneMeshObject>();
    plane->colors = std::vector<engine::Color>(4, engine::Color::red);
    plane->BuildMesh();
    EXPECT_EQ(plane->mesh()->colors.size(), 4u);
    auto before = plane->mesh();
    // Comparing the mesh pointers shows that the same mesh object is still in use.
    plane->SetColor(engine::Color::red);  // unchanged: no rebuild
    EXPECT_EQ(plane->mesh(), before);
    plane->SetColor(engine::Color::blue);
    EXPECT_EQ(plane->mesh()->colors, std::vector<engine::Color>(4, engine::Color::blue));

    // Three colours can't cover four vertices, so the rebuilt mesh carries none at all.
    plane->colors = std::vector<engine::Color>(3, engine::Color::green);
    plane->BuildMesh();
    EXPECT_TRUE(plane->mesh()->colors.empty());
}

}  // namespace
