/*
 * Rebuilds a sprite's mesh when a setter changes its size, anchor, borders or tiling, then fits
 * the object's box collider to the result. Build runs the base build and afterwards hands the
 * bounds to the collider. Those bounds are mutable members that the const BuildMesh fills through
 * SpriteGeomGen, so they describe the last mesh built.
 */
#include "engine/toolkit/SlicedSprite.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

void FitCollider(const Component& sprite, Vector3 center, Vector3 extents) {
    if (auto* box = sprite.GetComponent<BoxCollider>()) {
        box->center = center;
        // Extents are half sizes and the collider takes a full one: 100 pixels at 0.01 units and
        // scale 1 give an extent of 0.5 and a size of 1.
        box->size = extents * 2;
    }
}

}  // namespace

void SlicedSprite::SetDimensions(Vector2 pixels) {
    dimensions_ = pixels;
    Build();
}
void SlicedSprite::SetAnchor(SpriteAnchor anchor) {
    anchor_ = anchor;
    Build();
}
void SlicedSprite::SetBorder(float left, float bottom, float right, float top) {
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
    Build();
}
void SlicedSprite::SetIsTiled(bool tiled) {
    if (tiled == isTiled_) return;
    isTiled_ = tiled;
    Build();
}
void SlicedSprite::SetIsFit(bool fit) {
    if (fit == isFit_) return;
    isFit_ = fit;
    Build();
}

void SlicedSprite::Build() {
    ToolkitSprite::Build();
    // Must follow the base build, since the bounds are written by BuildMesh; fitted earlier, the
    // collider would get those of the previous mesh.
    FitCollider(*this, boundsCenter_, boundsExtents_);
}

void SlicedSprite::BuildMesh(Mesh& mesh) const {
    SpriteDefinition def = CurrentDefinition();
    Vector2 bl{borderLeft, borderBottom}, tr{borderRight, borderTop};
    if (isTiled_) {
        int nv = 0, ni = 0;
        // The counts size the buffers that the next two calls fill. They need no isFit_: 3.5 tiles
        // already count as 4 quads, which is what fitting rounds them to.
        SpriteGeomGen::GetTileSlicedSpriteGeomDesc(nv, ni, def, dimensions_, bl, tr);
        mesh.vertices.assign(static_cast<size_t>(nv), {});
        mesh.uv.assign(static_cast<size_t>(nv), {});
        std::vector<int> indices(static_cast<size_t>(ni));
        SpriteGeomGen::SetTileSlicedSpriteIndices(indices, 0, 0, def, dimensions_, bl, tr);
        SpriteGeomGen::SetTileSlicedSpriteGeom(mesh.vertices, mesh.uv, 0, boundsCenter_, boundsExtents_, def, scale(),
                                               dimensions_, bl, tr, anchor_, colliderOffsetZ, colliderExtentZ, isFit_);
        mesh.colors.assign(mesh.vertices.size(), color());
        mesh.SetTriangles(std::move(indices));
        return;
    }
    SpriteGeomGen::SetSlicedSpriteGeom(mesh.vertices, mesh.uv, boundsCenter_, boundsExtents_, def, scale(), dimensions_,
                                       bl, tr, anchor_, colliderOffsetZ, colliderExtentZ);
    mesh.colors.assign(mesh.vertices.size(), color());
    mesh.SetTriangles(SpriteGeomGen::SlicedSpriteIndices(def));
}

void TiledSprite::SetDimensions(Vector2 pixels) {
    dimensions_ = pixels;
    Build();
}
void TiledSprite::SetAnchor(SpriteAnchor anchor) {
    anchor_ = anchor;
    Build();
}

void TiledSprite::Build() {
    ToolkitSprite::Build();
    FitCollider(*this, boundsCenter_, boundsExtents_);
}

void TiledSprite::BuildMesh(Mesh& mesh) const {
    SpriteDefinition def = CurrentDefinition();
    std::vector<int> indices;
    // The fill decides how many quads there are, so it makes the indices along with the vertices.
    SpriteGeomGen::SetTiledSpriteGeom(mesh.vertices, mesh.uv, indices, boundsCenter_, boundsExtents_, def, scale(),
                                      dimensions_, anchor_, colliderOffsetZ, colliderExtentZ);
    mesh.colors.assign(mesh.vertices.size(), color());
    mesh.SetTriangles(std::move(indices));
}

}  // namespace engine
