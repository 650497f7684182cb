#pragma once
// Mesh geometry of the toolkit's sliced and tiled sprites, shared by their builders.
//
// Stretched slicing: a 4 x 4 grid of vertices (nine quads) whose borders keep their size and
// whose edges and centre stretch. Tile slicing: the same nine regions, but the edges and the
// centre repeat the sprite's middle as tiles, each quad with four vertices of its own (vertex
// index = 4 x quad), the last tile of a row or column cut at the edge. Tiled sprites repeat the
// whole sprite the same way.
//
// Tile counts of a tile-sliced sprite are the middle's size over the sprite's middle in pixels;
// a middle of 0 px or less gives 0 tiles and every count is held to 0..kMaxTiles, so the counts
// that size the buffers and the ones that fill them are the same and the four corner quads
// always fit.
#include <vector>

#include "engine/core/Math.h"
#include "engine/toolkit/SpriteDefinition.h"

namespace engine {

// The nine anchors of a sliced or tiled sprite: which point of it sits on the object's origin.
enum class SpriteAnchor {
    LowerLeft = 0,
    LowerCenter = 1,
    LowerRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    UpperLeft = 6,
    UpperCenter = 7,
    UpperRight = 8,
};

struct MinMax2 {
    Vector2 min, max;
};

class SpriteGeomGen {
  public:
    static constexpr float kMaxTiles = 1024;

    // Middle tiles across and up (fractional), held to 0..kMaxTiles.
    static Vector2 TileSlicedTileCounts(const SpriteDefinition& def, Vector2 dimensions, Vector2 borderBottomLeft,
                                        Vector2 borderTopRight);
    // Offset of the sprite's bottom-left corner from the origin for a size.
    static Vector2 AnchorOffset(SpriteAnchor anchor, float width, float height);

    static void GetTileSlicedSpriteGeomDesc(int& numVertices, int& numIndices, const SpriteDefinition& def,
                                            Vector2 dimensions, Vector2 borderBottomLeft, Vector2 borderTopRight);
    static void SetTileSlicedSpriteIndices(std::vector<int>& indices, int offset, int vStart,
                                           const SpriteDefinition& def, Vector2 dimensions, Vector2 borderBottomLeft,
                                           Vector2 borderTopRight);
    // Fills pos and uv from index 0 (they must hold GetTileSlicedSpriteGeomDesc's vertex count).
    static void SetTileSlicedSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, int offset,
                                        Vector3& boundsCenter, Vector3& boundsExtents, const SpriteDefinition& def,
                                        Vector3 scale, Vector2 dimensions, Vector2 borderBottomLeft,
                                        Vector2 borderTopRight, SpriteAnchor anchor, float colliderOffsetZ,
                                        float colliderExtentZ, bool isFit);
    // Tiles (sx, sy) of the uv region over the rectangle, starting at vertex `start`; answers the
    // next free vertex.
    static int FillTileSlicedSpriteRect(std::vector<Vector3>& pos, std::vector<Vector2>& uv, int start,
                                        MinMax2 rect, Vector2 tiles, Vector3 scale, MinMax2 uvRect, bool isFlipped);
    static void DrawTileSlicedSpriteUv(std::vector<Vector2>& uv, int n, MinMax2 uvRect, Vector2 tileRest,
                                       bool isFlipped);

    // The toolkit's stretched slicing: 16 vertices, 54 indices.
    static void SetSlicedSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, Vector3& boundsCenter,
                                    Vector3& boundsExtents, const SpriteDefinition& def, Vector3 scale,
                                    Vector2 dimensions, Vector2 borderBottomLeft, Vector2 borderTopRight,
                                    SpriteAnchor anchor, float colliderOffsetZ, float colliderExtentZ);
    static std::vector<int> SlicedSpriteIndices(const SpriteDefinition& def);

    // A tiled sprite: the whole sprite repeated over the dimensions (pixels).
    static int TiledQuadCount(const SpriteDefinition& def, Vector2 dimensions);
    static void SetTiledSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, std::vector<int>& indices,
                                   Vector3& boundsCenter, Vector3& boundsExtents, const SpriteDefinition& def,
                                   Vector3 scale, Vector2 dimensions, SpriteAnchor anchor, float colliderOffsetZ,
                                   float colliderExtentZ);
};

}  // namespace engine
