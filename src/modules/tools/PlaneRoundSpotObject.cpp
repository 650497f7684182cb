/*
 * Builds a flat disc or ring out of divideCount segments and hands it to the object's mesh
 * renderer. BuildVertices, BuildTriangles and BuildColors each branch on IsRing and must agree on
 * one vertex layout, because colours and indices refer to vertices by position. The colour setters
 * change the stored colours and rebuild the whole mesh.
 */
#include "modules/tools/PlaneRoundSpotObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace {

engine::Vector3 Direction(int i, int n) {
    // Sine on x and cosine on y make the angle grow clockwise from the top. With n = 4, segment 0
    // lies at 45 degrees, about (0.71, 0.71).
    const double theta = (i + 0.5) * 2.0 * 3.14159265358979323846 / n;
    return {static_cast<float>(std::sin(theta)), static_cast<float>(std::cos(theta)), 0};
}

}  // namespace

std::vector<engine::Vector3> PlaneRoundSpotObject::BuildVertices() const {
    std::vector<engine::Vector3> v;
    const int n = divideCount;
    for (int i = 0; i < n; ++i) {
        // In a ring, segment i owns vertex 2i (inner) and 2i + 1 (outer); in a disc, vertices 0 to
        // n - 1 are the rim and n is the centre.
        if (IsRing()) v.push_back(Direction(i, n) * innerRadius);
        v.push_back(Direction(i, n) * outerRadius);
    }
    if (!IsRing()) v.push_back({0, 0, 0});  // the centre
    return v;
}

std::vector<engine::Vector2> PlaneRoundSpotObject::BuildUvs(size_t count) const {
    return std::vector<engine::Vector2>(count, {0, 0});
}

std::vector<int> PlaneRoundSpotObject::BuildTriangles() const {
    std::vector<int> t;
    const int n = divideCount;
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        if (IsRing()) {
            // Inner, outer, next outer, next inner: one quad as two triangles. The last segment
            // closes on the first, so with n = 36 and i = 35 the four are 70, 71, 1 and 0.
            int a = 2 * i, b = 2 * i + 1, c = last ? 1 : 2 * i + 3, d = last ? 0 : 2 * i + 2;
            for (int k : {a, b, c, a, c, d}) t.push_back(k);
        } else {
            for (int k : {n, i, last ? 0 : i + 1}) t.push_back(k);
        }
    }
    return t;
}

std::vector<engine::Color> PlaneRoundSpotObject::BuildColors() const {
    std::vector<engine::Color> c;
    // Pushes in the same order as BuildVertices, so each vertex gets its own colour.
    for (int i = 0; i < divideCount; ++i) {
        if (IsRing()) c.push_back(innerColor);
        c.push_back(outerColor);
    }
    if (!IsRing()) c.push_back(innerColor);
    return c;
}

void PlaneRoundSpotObject::BuildMesh() {
    auto mesh = std::make_shared<engine::Mesh>("PlaneRoundSpot");
    // A count of zero or less yields an empty mesh, which still replaces the one on the renderer.
    if (divideCount > 0) {
        mesh->vertices = BuildVertices();
        mesh->uv = BuildUvs(mesh->vertices.size());
        mesh->colors = BuildColors();
        mesh->SetTriangles(BuildTriangles(), 0);
    }
    // The recomputed bounds cover the whole disc, so culling never drops its rim.
    mesh->RecalculateBounds();
    mesh_ = mesh;
    gameObject().GetOrAddComponent<engine::MeshRenderer>()->SetMesh(mesh);
}

void PlaneRoundSpotObject::SetColor(engine::Color c) {
    if (c == innerColor) return;
    innerColor = outerColor = c;
    BuildMesh();
}

void PlaneRoundSpotObject::SetColorOuterBlur(engine::Color c) {
    if (c == innerColor) return;
    innerColor = c;
    outerColor = {c.r, c.g, c.b, 0};
    BuildMesh();
}
