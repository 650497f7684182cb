/*
 * Answers questions about a finished frame: which item shows at a world point, where a point lands
 * in pixels, and which items belong to an object. A point query walks the items from last drawn to
 * first, tests the shape, then the item's clip rectangle, then its masks, which items name by
 * index into the shared mask list. The items must already be in draw order, since nothing here
 * sorts them. All geometry tests use x and y only.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Parallelogram coordinates of p over a quad (bottom-left origin, edges to bottom-right and
// top-left); false when the quad is degenerate.
bool QuadCoordinates(const std::array<Vector3, 4>& q, Vector2 p, float& s, float& t) {
    // Solves p - q[0] = s * e + t * f by Cramer's rule; the top-right corner is not read. With e =
    // (4, 0), f = (0, 2) and p one unit right and up of q[0], det is 8, s = 2 / 8 = 0.25 and t = 4
    // / 8 = 0.5. On false, s and t stay unset.
    float ex = q[1].x - q[0].x, ey = q[1].y - q[0].y;
    float fx = q[3].x - q[0].x, fy = q[3].y - q[0].y;
    float det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-12f) return false;
    float px = p.x - q[0].x, py = p.y - q[0].y;
    s = (px * fy - py * fx) / det;
    t = (ex * py - ey * px) / det;
    return true;
}

bool InQuad(const std::array<Vector3, 4>& q, Vector2 p) {
    float s, t;
    return QuadCoordinates(q, p, s, t) && s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

// Each side value tells which side of an edge p lies on. Only mixed signs mean outside, so both
// windings work and a point on an edge (value 0) counts as inside.
bool InTriangle(Vector3 a, Vector3 b, Vector3 c, Vector2 p) {
    auto side = [&](Vector3 u, Vector3 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

Bounds DrawItem::bounds() const {
    if (kind == DrawKind::Triangles) {
        std::vector<Vector3> points;
        points.reserve(vertices.size());
        for (const auto& v : vertices) points.push_back(v.position);
        return Bounds::FromPoints(points);
    }
    return Bounds::FromPoints(quad);
}

bool DrawMask::Affects(int sortingLayer, int sortingOrder) const {
    if (!customRange) return true;
    // Layer and order become one number with the layer dominant. Adding the order, instead of
    // or-ing it in, keeps negative orders right: layer 1, order -1 still ranks above all of layer
    // 0. With back (1, 5) and front (2, 0), (1, 6) and (2, 0) are in, (1, 5) and (2, 1) are out.
    auto key = [](int layer, int order) { return (static_cast<int64_t>(layer) << 32) + order; };
    int64_t k = key(sortingLayer, sortingOrder);
    return k > key(backLayer, backOrder) && k <= key(frontLayer, frontOrder);
}

bool DrawMask::Covers(Vector2 world) const {
    if (meshShape) {
        Vector3 lo = triangleBounds.min(), hi = triangleBounds.max();
        if (triangles.empty() || world.x < lo.x || world.x > hi.x || world.y < lo.y || world.y > hi.y)
            return false;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            if (InTriangle(triangles[i], triangles[i + 1], triangles[i + 2], world)) return true;
        return false;
    }
    float s, t;
    if (!QuadCoordinates(quad, world, s, t) || s < 0 || s > 1 || t < 0 || t > 1) return false;
    if (!sprite || !sprite->texture) return true;  // a mask without a shape covers its whole quad
    const Texture& tex = *sprite->texture;
    // The quad position is mapped into the sprite's part of the texture. Rows are stored from the
    // top while v runs up, hence 1 - v: in a texture 8 high, v = 0.75 reads row 2. The clamp
    // matters at the far edges, where u = 1 would give x = width.
    float u = sprite->uv.x + s * sprite->uv.width;
    float v = sprite->uv.y + t * sprite->uv.height;
    int x =
        std::clamp(static_cast<int>(u * static_cast<float>(tex.width())), 0, std::max(0, tex.width() - 1));
    int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(tex.height())), 0,
                       std::max(0, tex.height() - 1));
    float alpha = static_cast<float>(tex.GetPixel(x, y) >> 24) / 255.f;
    // A cutoff of 0 still leaves fully transparent texels out.
    return alpha > alphaCutoff || (alphaCutoff <= 0 && alpha > 0);
}

// Camera position, view and pixel sizes and background keep their old values. Item pointers handed
// out earlier become invalid.
void DrawList::Clear() {
    items.clear();
    masks.clear();
    hasCamera = false;
    cameraName.clear();
    clears = true;
}

// The pointer refers into items, so it lasts only until that vector changes.
const DrawItem* DrawList::Find(std::string_view objectName) const {
    for (const auto& i : items)
        if (i.objectName == objectName) return &i;
    return nullptr;
}

int DrawList::IndexOf(std::string_view objectName) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].objectName == objectName) return static_cast<int>(i);
    return -1;
}

std::vector<const DrawItem*> DrawList::FindAll(std::string_view objectName) const {
    std::vector<const DrawItem*> out;
    for (const auto& i : items)
        if (i.objectName == objectName) out.push_back(&i);
    return out;
}

std::vector<std::string> DrawList::Order() const {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& i : items) out.push_back(i.objectName);
    return out;
}

Vector2 DrawList::WorldToPixel(Vector3 world) const {
    // A view without area would divide by zero, so it gives (0, 0). With the camera at the origin,
    // a 10 by 5 view and 200 by 100 pixels, world (2.5, 1.25) has vx = vy = 0.75 and lands on
    // pixel (150, 25).
    if (viewWidth <= 0 || viewHeight <= 0) return {};
    float vx = (world.x - cameraPosition.x) / viewWidth + 0.5f;
    float vy = (world.y - cameraPosition.y) / viewHeight + 0.5f;
    return {vx * static_cast<float>(pixelWidth), (1 - vy) * static_cast<float>(pixelHeight)};
}

Vector3 DrawList::PixelToWorld(Vector2 pixel) const {
    // Undoes WorldToPixel for x and y; z is always 0. A target without pixels on an axis gives the
    // camera's centre on that axis.
    float vx = pixelWidth > 0 ? pixel.x / static_cast<float>(pixelWidth) : 0.5f;
    float vy = pixelHeight > 0 ? 1 - pixel.y / static_cast<float>(pixelHeight) : 0.5f;
    return {cameraPosition.x + (vx - 0.5f) * viewWidth, cameraPosition.y + (vy - 0.5f) * viewHeight, 0};
}

bool DrawList::Visible(const DrawItem& item, Vector2 world) const {
    if (item.clipped && !item.clip.Contains(world.x, world.y)) return false;
    if (item.maskInteraction == SpriteMaskInteraction::None) return true;
    // With no masks at all, CoveredByMasks is false: such an item is hidden if it shows inside
    // masks and fully visible if it shows outside them.
    return item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? CoveredByMasks(item, world)
                                                                            : !CoveredByMasks(item, world);
}

bool DrawList::CoveredByMasks(const DrawItem& item, Vector2 world) const {
    // UI masks nest: inside all of them. Sprite masks add up: inside any.
    bool all = !item.maskScopes.empty();
    bool any = false;
    for (int m : item.masks) {
        // An index outside the mask list counts as not covering. In the nested case that one miss
        // settles the answer as false; otherwise the other masks can still cover the point.
        bool in = m >= 0 && m < static_cast<int>(masks.size()) && masks[static_cast<size_t>(m)].Covers(world);
        if (all && !in) return false;
        any = any || in;
        if (any && !all) return true;
    }
    return any;
}

const DrawItem* DrawList::TopmostAt(Vector2 world) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        bool inside = false;
        if (it->kind == DrawKind::Triangles) {
            for (size_t t = 0; t + 2 < it->indices.size() && !inside; t += 3) {
                auto at = [&](size_t k) {
                    int i = it->indices[k];
                    return i >= 0 && i < static_cast<int>(it->vertices.size())
                               ? it->vertices[static_cast<size_t>(i)].position
                               : Vector3{};
                };
                inside = InTriangle(at(t), at(t + 1), at(t + 2), world);
            }
        } else {
            inside = InQuad(it->quad, world);
        }
        // Only the item's own colour alpha is checked, not its texels, so a transparent part of a
        // sprite still counts as hit.
        if (inside && it->color.a > 0 && Visible(*it, world)) return &*it;
    }
    return nullptr;
}

}  // namespace engine
