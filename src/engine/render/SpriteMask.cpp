/*
 * Turns a mask component into one DrawMask entry, with its shape already in world space. The shape
 * is either the sprite's quad with an alpha cutoff or the mesh's triangles, and the mesh wins when
 * both are set. bounds() and Emit build from the same two helpers, so the reported box and the
 * emitted shape agree.
 */
#include "engine/render/SpriteMask.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Corners run bottom left, bottom right, top right, top left in local space. Each is transformed
// by itself, so a rotated mask stays a rotated quad and does not become an upright box.
std::array<Vector3, 4> SpriteMask::WorldQuad() const {
    Bounds local = sprite ? sprite->localBounds() : Bounds{};
    Vector3 lo = local.min(), hi = local.max();
    Placement world = transform().WorldPlacement();
    return {world.Apply({lo.x, lo.y, 0}), world.Apply({hi.x, lo.y, 0}), world.Apply({hi.x, hi.y, 0}),
            world.Apply({lo.x, hi.y, 0})};
}

std::vector<Vector3> SpriteMask::WorldTriangles() const {
    std::vector<Vector3> out;
    if (!mesh) return out;
    Placement world = transform().WorldPlacement();
    std::vector<Vector3> placed;
    placed.reserve(mesh->vertices.size());
    for (Vector3 v : mesh->vertices) placed.push_back(world.Apply(v));
    std::vector<int> indices = mesh->triangles();
    out.reserve(indices.size());
    // Triangles with an index outside the vertex list are dropped whole, so placed is not read out
    // of range.
    auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(placed.size()); };
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!valid(indices[t]) || !valid(indices[t + 1]) || !valid(indices[t + 2])) continue;
        Vector3 a = placed[static_cast<size_t>(indices[t])], b = placed[static_cast<size_t>(indices[t + 1])],
                c = placed[static_cast<size_t>(indices[t + 2])];
        // A flat triangle would cover the points on its line (and a mesh scaled to 0 its centre).
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // The cross product is twice the signed area in the xy plane: (0,0), (2,0), (0,1) give 2,
        // while (0,0), (1,1), (2,2) give 0. fabs keeps both windings, and since z is ignored a
        // triangle seen edge-on is dropped too.
        if (std::fabs(area) < 1e-12f) continue;
        out.insert(out.end(), {a, b, c});
    }
    return out;
}

Bounds SpriteMask::bounds() const {
    if (mesh) return Bounds::FromPoints(WorldTriangles());
    return sprite ? Bounds::FromPoints(WorldQuad()) : Bounds{};
}

void SpriteMask::Emit(DrawList& list) const {
    if (!sprite && !mesh) return;
    DrawMask mask;
    mask.objectName = gameObject().name();
    if (mesh) {
        mask.meshShape = true;
        mask.triangles = WorldTriangles();
        mask.triangleBounds = Bounds::FromPoints(mask.triangles);
        Vector3 lo = mask.triangleBounds.min(), hi = mask.triangleBounds.max();
        // For a mesh the quad is just the upright box around its triangles, laid flat at their
        // lowest z.
        mask.quad = {Vector3{lo.x, lo.y, lo.z}, Vector3{hi.x, lo.y, lo.z}, Vector3{hi.x, hi.y, lo.z},
                     Vector3{lo.x, hi.y, lo.z}};
    } else {
        mask.sprite = sprite;
        mask.quad = WorldQuad();
    }
    mask.alphaCutoff = alphaCutoff;
    mask.customRange = isCustomRangeActive;
    // Layer names are turned into indices at each emit. With the range off, these fields keep the
    // DrawMask defaults.
    if (isCustomRangeActive) {
        mask.backLayer = SortingLayer::Index(backSortingLayerName);
        mask.backOrder = backSortingOrder;
        mask.frontLayer = SortingLayer::Index(frontSortingLayerName);
        mask.frontOrder = frontSortingOrder;
    }
    list.masks.push_back(std::move(mask));
}

}  // namespace engine
