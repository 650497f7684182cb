/*
 * Stores a box as center and size and derives its corners on demand. Operations that grow or build
 * a box work on the low and high corners, then convert back through FromMinMax.
 */
#pragma once
// An axis-aligned box in world units. The default one is empty: no size at the origin.
#include <algorithm>
#include <initializer_list>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 size;

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // All three axes must be without size: a flat (4, 2, 0) box is not empty, but a box around a
    // single point is.
    bool IsEmpty() const { return size.x <= 0 && size.y <= 0 && size.z <= 0; }

    // Expects lo <= hi on each axis, as it does not sort them. Corners (0, 0, 0) and (4, 2, 0)
    // give center (2, 1, 0) and size (4, 2, 0).
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    // The smallest box around the points; none gives the empty box.
    template <typename Points>
    static Bounds FromPoints(const Points& points) {
        auto it = std::begin(points);
        if (it == std::end(points)) return {};
        // Starting from the first point, not from zero, keeps the origin out of the result.
        Vector3 lo = *it, hi = *it;
        for (; it != std::end(points); ++it) {
            lo = {std::min(lo.x, it->x), std::min(lo.y, it->y), std::min(lo.z, it->z)};
            hi = {std::max(hi.x, it->x), std::max(hi.y, it->y), std::max(hi.z, it->z)};
        }
        return FromMinMax(lo, hi);
    }
    static Bounds FromPoints(std::initializer_list<Vector3> points) {
        // The explicit template argument picks the template above; a plain call would choose this
        // overload again and recurse forever.
        return FromPoints<std::initializer_list<Vector3>>(points);
    }

    // A default box counts as a point at the origin, so adding (4, 2, 0) to it spans from the
    // origin to there. Use FromPoints to avoid that.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    // Points on the faces count as inside.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
