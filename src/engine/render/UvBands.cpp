/*
 * Cuts triangles along whole-number texture coordinates and shifts each piece back into 0 to 1, so
 * a repeating texture becomes separate pieces that each stay inside one copy. SplitUvBands takes
 * one triangle at a time, cuts it into u bands, cuts those into v bands, and turns the pieces back
 * into triangles. UvsRepeat tells whether any vertex lies outside that range.
 */
#include "engine/render/UvBands.h"

#include <cmath>

namespace engine {
namespace {

using Polygon = std::vector<DrawVertex>;

// Position, uv and colour share one t, so a cut point looks just as it did on the uncut edge.
DrawVertex Mix(const DrawVertex& a, const DrawVertex& b, float t) {
    DrawVertex v;
    v.position = Vector3::Lerp(a.position, b.position, t);
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = Color::LerpUnclamped(a.color, b.color, t);
    return v;
}

float Coordinate(const DrawVertex& v, int axis) {
    return axis == 0 ? v.uv.x : v.uv.y;
}

// Keeps the part of the polygon where sign * (coordinate - limit) >= 0.
Polygon ClipHalf(const Polygon& in, int axis, float limit, float sign) {
    Polygon out;
    for (size_t i = 0; i < in.size(); ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % in.size()];
        float da = sign * (Coordinate(a, axis) - limit), db = sign * (Coordinate(b, axis) - limit);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db is not zero. With limit 1 and sign -1, an edge from
        // 0.5 to 2 has da 0.5 and db -1, so t is 1/3 and the new point lies at 1.
        if ((da >= 0) != (db >= 0)) out.push_back(Mix(a, b, da / (da - db)));
    }
    return out;
}

// Cuts the polygon into whole-number bands of one axis, each shifted into [0, 1].
std::vector<Polygon> Bands(const Polygon& poly, int axis) {
    // The polygon must not be empty; callers pass a triangle or a band that kept at least three
    // points.
    float lo = Coordinate(poly[0], axis), hi = lo;
    for (const auto& v : poly) {
        lo = std::fmin(lo, Coordinate(v, axis));
        hi = std::fmax(hi, Coordinate(v, axis));
    }
    int first = static_cast<int>(std::floor(lo));
    // The range 0.25 to 2 gives bands 0 and 1, as an end on a whole number opens no further band.
    // If every coordinate is 2, max keeps band 2 where the subtraction alone would give 1.
    int last = std::max(first, static_cast<int>(std::ceil(hi)) - 1);
    std::vector<Polygon> out;
    if (last - first > 4096) last = first + 4096;  // a runaway uv must not stall the frame
    for (int k = first; k <= last; ++k) {
        Polygon band =
            ClipHalf(ClipHalf(poly, axis, static_cast<float>(k), 1), axis, static_cast<float>(k + 1), -1);
        // Fewer than three points means the polygon has no area in this band.
        if (band.size() < 3) continue;
        // In band 2, a coordinate of 2.25 becomes 0.25.
        for (auto& v : band) (axis == 0 ? v.uv.x : v.uv.y) -= static_cast<float>(k);
        out.push_back(std::move(band));
    }
    return out;
}

}  // namespace

// Exactly 0 and exactly 1 still count as inside.
bool UvsRepeat(const std::vector<DrawVertex>& vertices) {
    for (const auto& v : vertices)
        if (v.uv.x < 0 || v.uv.x > 1 || v.uv.y < 0 || v.uv.y > 1) return true;
    return false;
}

UvBandGeometry SplitUvBands(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
    UvBandGeometry out;
    const int count = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
        Polygon tri{vertices[static_cast<size_t>(i0)], vertices[static_cast<size_t>(i1)],
                    vertices[static_cast<size_t>(i2)]};
        for (const Polygon& uBand : Bands(tri, 0)) {
            for (const Polygon& piece : Bands(uBand, 1)) {
                // Each piece gets its own vertices, because the two sides of a cut share a
                // position but need different shifted uvs.
                int base = static_cast<int>(out.vertices.size());
                out.vertices.insert(out.vertices.end(), piece.begin(), piece.end());
                // A triangle clipped by straight lines stays convex, so a fan from its first point
                // covers it: five points give (0,1,2), (0,2,3) and (0,3,4), offset by base.
                for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k)
                    out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
            }
        }
    }
    return out;
}

}  // namespace engine
