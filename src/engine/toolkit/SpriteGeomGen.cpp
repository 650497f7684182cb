/*
 * Computes vertices, uvs, indices and bounds for sprites that are sliced and stretched, sliced and
 * tiled, or tiled whole. Sizes arrive in pixels and become local units through the definition's
 * texel size; the anchor then shifts the rectangle, and the scale is applied last. Both tiled
 * forms pass through FillTileSlicedSpriteRect, which lays a grid of separate quads over a
 * rectangle and cuts the last row and column. The tile-sliced calls must get the same definition,
 * dimensions and borders, because the buffer size, the indices and the vertices each derive the
 * tile counts anew.
 */
#include "engine/toolkit/SpriteGeomGen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The clamp is what cuts a partial tile: an edge that falls past the end of the rectangle or uv
// region lands exactly on it.
float Lerp01(float a, float b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
}

// Infinite and NaN counts become 0, not the maximum, and the upper limit keeps vertex counts
// within an int. Above the limit a fixed size is divided into fewer, wider tiles: 2048 held to
// 1024 makes them twice as wide.
float HoldTiles(float t) {
    if (!std::isfinite(t) || t < 0) return 0;
    return std::min(t, SpriteGeomGen::kMaxTiles);
}

// A partial tile needs a quad of its own, so 2.5 gives 3, while 0 stays 0.
int Whole(float t) {
    return static_cast<int>(std::ceil(t));
}

struct Borders {
    float Lp, Rp, Bp, Tp;  // pixels
    Vector2 spritePx;
};

// Borders come in as fractions of the sprite, left and bottom in bl, right and top in tr: 0.2 of a
// 100 pixel sprite is 20 pixels.
Borders PixelBorders(const SpriteDefinition& def, Vector2 bl, Vector2 tr) {
    Vector2 px = def.pixelSize();
    return {bl.x * px.x, tr.x * px.x, bl.y * px.y, tr.y * px.y, px};
}

// The a range runs along the sprite's x and the b range along its y. In a rotated entry the
// sprite's x follows the texture's v, hence the swap: the left fifth of the sprite becomes all of
// u and a fifth of v. In flip mode 2 the region descends, so min and max here mean start and end,
// not smaller and larger.
MinMax2 UvRegion(const SpriteDefinition& def, float a0, float a1, float b0, float b1) {
    Vector2 lo = def.uvs[0], hi = def.uvs[3];
    if (def.flipped != 0) {
        std::swap(a0, b0);
        std::swap(a1, b1);
    }
    return {{Lerp01(lo.x, hi.x, a0), Lerp01(lo.y, hi.y, b0)}, {Lerp01(lo.x, hi.x, a1), Lerp01(lo.y, hi.y, b1)}};
}

}  // namespace

Vector2 SpriteGeomGen::TileSlicedTileCounts(const SpriteDefinition& def, Vector2 dimensions, Vector2 bl, Vector2 tr) {
    Borders b = PixelBorders(def, bl, tr);
    float midX = b.spritePx.x - b.Lp - b.Rp, midY = b.spritePx.y - b.Bp - b.Tp;
    // A 100 pixel sprite with borders of 0.2 has a middle of 60, so a width of 250 gives (250 -
    // 40) / 60 = 3.5 tiles. A size smaller than its borders comes out negative and is held to 0.
    float tx = midX > 0 ? (dimensions.x - b.Lp - b.Rp) / midX : 0;
    float ty = midY > 0 ? (dimensions.y - b.Bp - b.Tp) / midY : 0;
    return {HoldTiles(tx), HoldTiles(ty)};
}

Vector2 SpriteGeomGen::AnchorOffset(SpriteAnchor anchor, float w, float h) {
    int a = static_cast<int>(anchor);
    // Relies on the enum's numbering, three anchors to a row from the bottom up: UpperCenter is 7,
    // so column 1 and row 2, which moves the corner by (-w / 2, -h).
    int col = a % 3, row = a / 3;
    return {col == 0 ? 0 : (col == 1 ? -w / 2 : -w), row == 0 ? 0 : (row == 1 ? -h / 2 : -h)};
}

void SpriteGeomGen::GetTileSlicedSpriteGeomDesc(int& numVertices, int& numIndices, const SpriteDefinition& def,
                                                Vector2 dimensions, Vector2 bl, Vector2 tr) {
    Vector2 t = TileSlicedTileCounts(def, dimensions, bl, tr);
    // The 2 stands for the border columns or rows. With 3.5 by 1.2 tiles there are 6 columns and 4
    // rows, so 24 quads, 96 vertices and 144 indices.
    int cols = Whole(t.x) + 2, rows = Whole(t.y) + 2;
    numVertices = 4 * cols * rows;
    numIndices = 6 * cols * rows;
}

void SpriteGeomGen::SetTileSlicedSpriteIndices(std::vector<int>& indices, int offset, int vStart,
                                               const SpriteDefinition& def, Vector2 dimensions, Vector2 bl,
                                               Vector2 tr) {
    int nv = 0, ni = 0;
    GetTileSlicedSpriteGeomDesc(nv, ni, def, dimensions, bl, tr);
    if (indices.size() < static_cast<size_t>(offset + ni)) indices.resize(static_cast<size_t>(offset + ni));
    // Quads share no vertices, so one pattern repeats with a step of 4, whatever region a quad
    // belongs to. The offset counts indices and vStart counts vertices.
    for (int q = 0; q < ni / 6; ++q)
        for (int k = 0; k < 6; ++k) indices[static_cast<size_t>(offset + 6 * q + k)] = vStart + 4 * q + def.indices[k];
}

void SpriteGeomGen::SetTileSlicedSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, int offset,
                                            Vector3& boundsCenter, Vector3& boundsExtents,
                                            const SpriteDefinition& def, Vector3 scale, Vector2 dimensions,
                                            Vector2 bl, Vector2 tr, SpriteAnchor anchor, float colliderOffsetZ,
                                            float colliderExtentZ, bool isFit) {
    // 1. Tile counts.
    Vector2 tiles = TileSlicedTileCounts(def, dimensions, bl, tr);
    // Has to round the same way as the count that sized the buffers, or the quads written would
    // not match the indices.
    if (isFit) tiles = {std::ceil(tiles.x), std::ceil(tiles.y)};
    // 2. Borders in local units and the tile's size.
    Borders b = PixelBorders(def, bl, tr);
    float L = b.Lp * def.texelSize.x, R = b.Rp * def.texelSize.x;
    float B = b.Bp * def.texelSize.y, T = b.Tp * def.texelSize.y;
    float tw = def.positions[3].x - def.positions[0].x, th = def.positions[3].y - def.positions[0].y;
    // 3. Size.
    float W = def.texelSize.x * dimensions.x, H = def.texelSize.y * dimensions.y;
    // The requested size gives way to whole tiles: at 0.01 units per pixel, the 250 pixel example
    // rounds 3.5 tiles to 4 and becomes 0.2 + 0.2 + 4 * 0.6 = 2.8 units wide instead of 2.5. This
    // comes before the anchor and the bounds, which depend on the final size.
    if (isFit) {
        W = L + R + tiles.x * (tw - L - R);
        H = B + T + tiles.y * (th - B - T);
    }
    // 4-5. Anchor and bounds.
    Vector2 o = AnchorOffset(anchor, W, H);
    boundsCenter = {(o.x + W / 2) * scale.x, (o.y + H / 2) * scale.y, colliderOffsetZ};
    boundsExtents = {W / 2 * scale.x, H / 2 * scale.y, colliderExtentZ};
    // 6. Texture regions.
    float fl = tw != 0 ? L / tw : 0, fb = th != 0 ? B / th : 0;
    float fr = tw != 0 ? (tw - R) / tw : 1, ft = th != 0 ? (th - T) / th : 1;
    const float colA[3] = {0, fl, fr}, colB[3] = {fl, fr, 1};
    const float rowA[3] = {0, fb, ft}, rowB[3] = {fb, ft, 1};
    // 7. Position rectangles relative to o.
    const float px0[3] = {0, L, W - R}, px1[3] = {L, W - R, W};
    const float py0[3] = {0, B, H - T}, py1[3] = {B, H - T, H};
    auto region = [&](int c, int r) {
        return MinMax2{{o.x + px0[c], o.y + py0[r]}, {o.x + px1[c], o.y + py1[r]}};
    };
    auto uvOf = [&](int c, int r) { return UvRegion(def, colA[c], colB[c], rowA[r], rowB[r]); };
    // 8. Corners, the bottom and top middles, the left and right middles, the centre.
    struct Cell {
        int c, r;
        Vector2 n;
    };
    // An edge repeats along its length only, so the bottom and top take tiles.x and the two sides
    // tiles.y.
    const Cell cells[9] = {{0, 0, {1, 1}},       {2, 0, {1, 1}},       {0, 2, {1, 1}},
                           {2, 2, {1, 1}},       {1, 0, {tiles.x, 1}}, {1, 2, {tiles.x, 1}},
                           {0, 1, {1, tiles.y}}, {2, 1, {1, tiles.y}}, {1, 1, {tiles.x, tiles.y}}};
    int next = offset;
    // The calls are chained by the returned vertex, so the nine regions lie one after another; a
    // region with 0 tiles writes nothing and passes its start on.
    for (const Cell& cell : cells)
        next = FillTileSlicedSpriteRect(pos, uv, next, region(cell.c, cell.r), cell.n, scale, uvOf(cell.c, cell.r),
                                        def.flipped != 0);
}

int SpriteGeomGen::FillTileSlicedSpriteRect(std::vector<Vector3>& pos, std::vector<Vector2>& uv, int start,
                                            MinMax2 rect, Vector2 tiles, Vector3 scale, MinMax2 uvRect,
                                            bool isFlipped) {
    int nx = Whole(tiles.x), ny = Whole(tiles.y);
    if (ny <= 0 || nx <= 0) return start;
    size_t need = static_cast<size_t>(start + 4 * nx * ny);
    // Buffers only grow here. Vertices beyond the last one written stay as they were, so a caller
    // that reuses a buffer must clear or size it first.
    if (pos.size() < need) pos.resize(need);
    if (uv.size() < need) uv.resize(need);
    for (int i = 0; i < ny; ++i)
        for (int k = 0; k < nx; ++k) {
            int n = start + 4 * (i * nx + k);
            // Dividing by the fractional count keeps whole tiles equal: 2.5 tiles put the edges at
            // 0, 0.4, 0.8 and 1.2, the last clamped to 1, which leaves half a tile.
            float x0 = Lerp01(rect.min.x, rect.max.x, k / tiles.x), x1 = Lerp01(rect.min.x, rect.max.x, (k + 1) / tiles.x);
            float y0 = Lerp01(rect.min.y, rect.max.y, i / tiles.y), y1 = Lerp01(rect.min.y, rect.max.y, (i + 1) / tiles.y);
            auto at = [&](int v, float x, float y) {
                pos[static_cast<size_t>(n + v)] = {x * scale.x, y * scale.y, 0};
            };
            at(0, x0, y0);
            at(1, x1, y0);
            at(2, x0, y1);
            at(3, x1, y1);
            // Passes on how many tiles remain from this one: 2.5, 1.5 and 0.5 across. Clamped to
            // 1, they show the region whole twice and then half of it, matching the cut in the
            // positions.
            DrawTileSlicedSpriteUv(uv, n, uvRect, {tiles.x - static_cast<float>(k), tiles.y - static_cast<float>(i)},
                                   isFlipped);
        }
    return start + 4 * nx * ny;
}

void SpriteGeomGen::DrawTileSlicedSpriteUv(std::vector<Vector2>& uv, int n, MinMax2 r, Vector2 rest, bool isFlipped) {
    auto u = [&](int v) -> Vector2& { return uv[static_cast<size_t>(n + v)]; };
    if (!isFlipped) {
        u(0) = {r.min.x, r.min.y};
        u(1) = {Lerp01(r.min.x, r.max.x, rest.x), r.min.y};
        u(2) = {r.min.x, Lerp01(r.min.y, r.max.y, rest.y)};
        u(3) = {Lerp01(r.min.x, r.max.x, rest.x), Lerp01(r.min.y, r.max.y, rest.y)};
    } else {
        // Rotated, the sprite's x runs along v, so the remainder across shortens v and the
        // remainder up shortens u.
        u(0) = {r.min.x, r.min.y};
        u(1) = {r.min.x, Lerp01(r.min.y, r.max.y, rest.x)};
        u(2) = {Lerp01(r.min.x, r.max.x, rest.y), r.min.y};
        u(3) = {Lerp01(r.min.x, r.max.x, rest.y), Lerp01(r.min.y, r.max.y, rest.x)};
    }
}

void SpriteGeomGen::SetSlicedSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, Vector3& boundsCenter,
                                        Vector3& boundsExtents, const SpriteDefinition& def, Vector3 scale,
                                        Vector2 dimensions, Vector2 bl, Vector2 tr, SpriteAnchor anchor,
                                        float colliderOffsetZ, float colliderExtentZ) {
    Borders b = PixelBorders(def, bl, tr);
    float W = def.texelSize.x * dimensions.x, H = def.texelSize.y * dimensions.y;
    float L = b.Lp * def.texelSize.x, R = b.Rp * def.texelSize.x;
    float B = b.Bp * def.texelSize.y, T = b.Tp * def.texelSize.y;
    // Borders wider than the sprite share what there is.
    if (L + R > W && L + R > 0) {
        // Borders of 0.8 each on a width of 1 shrink by 1 / 1.6 to 0.5 each, so the middle gets no
        // width instead of folding over. The uvs keep the full border fractions, which squeezes
        // the border image rather than cropping it.
        float k = W / (L + R);
        L *= k;
        R *= k;
    }
    if (B + T > H && B + T > 0) {
        float k = H / (B + T);
        B *= k;
        T *= k;
    }
    Vector2 o = AnchorOffset(anchor, W, H);
    boundsCenter = {(o.x + W / 2) * scale.x, (o.y + H / 2) * scale.y, colliderOffsetZ};
    boundsExtents = {W / 2 * scale.x, H / 2 * scale.y, colliderExtentZ};
    const float xs[4] = {0, L, W - R, W}, ys[4] = {0, B, H - T, H};
    // Same grid lines as xs and ys, but as fractions of the texture region; stretching comes from
    // the two growing apart.
    const float fx[4] = {0, bl.x, 1 - tr.x, 1}, fy[4] = {0, bl.y, 1 - tr.y, 1};
    pos.resize(16);
    uv.resize(16);
    Vector2 lo = def.uvs[0], hi = def.uvs[3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            size_t i = static_cast<size_t>(c + 4 * r);
            pos[i] = {(o.x + xs[c]) * scale.x, (o.y + ys[r]) * scale.y, 0};
            float a = fx[c], bb = fy[r];
            if (def.flipped != 0) std::swap(a, bb);
            uv[i] = {lo.x + (hi.x - lo.x) * a, lo.y + (hi.y - lo.y) * bb};
        }
}

std::vector<int> SpriteGeomGen::SlicedSpriteIndices(const SpriteDefinition& def) {
    std::vector<int> out;
    out.reserve(54);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int v = c + 4 * r;
            // Maps the definition's corner order onto the grid of four vertices per row. The
            // centre quad starts at v = 5 and uses 5, 6, 9 and 10.
            const int corner[4] = {v, v + 1, v + 4, v + 5};  // BL, BR, TL, TR
            for (int k = 0; k < 6; ++k) out.push_back(corner[def.indices[k]]);
        }
    return out;
}

int SpriteGeomGen::TiledQuadCount(const SpriteDefinition& def, Vector2 dimensions) {
    Vector2 px = def.pixelSize();
    // Same arithmetic as SetTiledSpriteGeom, so both agree on the quads: 250 by 100 pixels of a
    // 100 pixel square sprite give 3.
    float tx = HoldTiles(px.x > 0 ? dimensions.x / px.x : 0), ty = HoldTiles(px.y > 0 ? dimensions.y / px.y : 0);
    return Whole(tx) * Whole(ty);
}

void SpriteGeomGen::SetTiledSpriteGeom(std::vector<Vector3>& pos, std::vector<Vector2>& uv, std::vector<int>& indices,
                                       Vector3& boundsCenter, Vector3& boundsExtents, const SpriteDefinition& def,
                                       Vector3 scale, Vector2 dimensions, SpriteAnchor anchor, float colliderOffsetZ,
                                       float colliderExtentZ) {
    Vector2 px = def.pixelSize();
    Vector2 tiles{HoldTiles(px.x > 0 ? dimensions.x / px.x : 0), HoldTiles(px.y > 0 ? dimensions.y / px.y : 0)};
    float W = def.texelSize.x * dimensions.x, H = def.texelSize.y * dimensions.y;
    Vector2 o = AnchorOffset(anchor, W, H);
    boundsCenter = {(o.x + W / 2) * scale.x, (o.y + H / 2) * scale.y, colliderOffsetZ};
    boundsExtents = {W / 2 * scale.x, H / 2 * scale.y, colliderExtentZ};
    // Cleared because the fill only grows its buffers, and a smaller sprite would otherwise keep
    // old vertices at the end. With 0 tiles the mesh stays empty, though the bounds are still set.
    pos.clear();
    uv.clear();
    int end = FillTileSlicedSpriteRect(pos, uv, 0, {{o.x, o.y}, {o.x + W, o.y + H}}, tiles, scale,
                                       {def.uvs[0], def.uvs[3]}, def.flipped != 0);
    indices.clear();
    for (int q = 0; q < end / 4; ++q)
        for (int k = 0; k < 6; ++k) indices.push_back(4 * q + def.indices[k]);
}

}  // namespace engine
