/*
 * Turns region, uv, scale and colors into a four-vertex mesh and gives it to the object's mesh
 * renderer. Later edits to those fields reach the mesh only at the next BuildMesh, which SetColor
 * calls itself.
 */
#include "modules/tools/PlaneMeshObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

void PlaneMeshObject::BuildMesh() {
    const float X = scale.x, Y = scale.y;
    const float xMin = region.x, yMin = region.y, xMax = region.x + region.width,
                yMax = region.y + region.height;
    const float uMin = uv.x, vMin = uv.y, uMax = uv.x + uv.width, vMax = uv.y + uv.height;
    auto mesh = std::make_shared<engine::Mesh>("PlaneMesh");
    // Corner order is bottom-left, top-left, bottom-right, top-right; the uv list, the four
    // colours and the triangle indices below all rely on it.
    mesh->vertices = {
        {xMin * X, yMin * Y, 0}, {xMin * X, yMax * Y, 0}, {xMax * X, yMin * Y, 0}, {xMax * X, yMax * Y, 0}};
    mesh->uv = {{uMin, vMin}, {uMin, vMax}, {uMax, vMin}, {uMax, vMax}};
    if (colors && colors->size() == 4) mesh->colors = *colors;
    // Both triangles share the diagonal 0-3 and wind clockwise with y up.
    mesh->SetTriangles({0, 1, 3, 0, 3, 2}, 0);
    mesh->RecalculateBounds();
    mesh_ = mesh;
    gameObject().GetOrAddComponent<engine::MeshRenderer>()->SetMesh(mesh);
}

engine::Color PlaneMeshObject::color() const {
    return colors && !colors->empty() ? colors->front() : engine::Color::white;
}

void PlaneMeshObject::SetColor(engine::Color c) {
    if (!colors || colors->empty() || c == colors->front()) return;
    for (auto& each : *colors) each = c;
    BuildMesh();
}
