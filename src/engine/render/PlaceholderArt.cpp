/*
 * Draws placeholder images pixel by pixel from signed distances, which are negative inside a
 * shape. DrawPlaceholder prepares corner points for the shapes that need them, asks ShapeDistance
 * about each pixel centre, and turns the answer into edge coverage and a darker rim. The label
 * goes on last, because it blends with the pixels already there and skips the transparent ones.
 * DrawMissingArt shares that label step over an opaque chequered ground.
 */
#include "engine/render/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

struct P {
    float x, y;
};

float SegmentDistance(P p, P a, P b) {
    float vx = b.x - a.x, vy = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
    float len = vx * vx + vy * vy;
    // Projects the point onto the line and clamps to the segment's ends; a segment of no length
    // uses its start point, which avoids dividing by zero.
    float t = len > 0 ? std::clamp((wx * vx + wy * vy) / len, 0.f, 1.f) : 0.f;
    float dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a polygon, negative inside.
float PolygonDistance(P p, const std::vector<P>& poly) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
        // Flips inside for each edge crossed by a ray going right from the point, so an odd number
        // of crossings means inside. The first test admits only edges whose ends lie on different
        // sides of the ray, so the divisor below is never zero.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// An inner ratio above 0 doubles the points and pulls in every second one: 5 corners at 0.45 give
// ten points 36 degrees apart, alternating between full radius and 0.45 of it.
std::vector<P> RegularPolygon(int corners, float rx, float ry, float startDegrees, float innerRatio = 0) {
    std::vector<P> out;
    int n = innerRatio > 0 ? corners * 2 : corners;
    for (int i = 0; i < n; ++i) {
        float r = (innerRatio > 0 && i % 2 == 1) ? innerRatio : 1.f;
        float a = (startDegrees + 360.f * static_cast<float>(i) / static_cast<float>(n)) * kDegToRad;
        out.push_back({std::cos(a) * rx * r, std::sin(a) * ry * r});
    }
    return out;
}

// Outside, the distance runs to the nearest edge or corner; inside, it is the negative distance to
// the nearest side. With half sizes 10 and radius 0, the point (13, 14) gives 5 and the centre
// gives -10.
float BoxDistance(P p, float hx, float hy, float radius) {
    float qx = std::fabs(p.x) - hx + radius, qy = std::fabs(p.y) - hy + radius;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float EllipseDistance(P p, float rx, float ry) {
    // Scales the ellipse to a unit circle, so the result is exact for circles and approximate
    // otherwise: radii 20 and 10 with the point (30, 0) give 5, although the edge is 10 away. Both
    // radii must be above 0.
    float k = std::sqrt((p.x * p.x) / (rx * rx) + (p.y * p.y) / (ry * ry));
    return (k - 1) * std::min(rx, ry);
}

// Signed distance in pixels from the pixel centre (x, y measured from the image centre, y up).
float ShapeDistance(PlaceholderShape shape, P p, float hx, float hy, const std::vector<P>& poly) {
    switch (shape) {
        case PlaceholderShape::Square:
            return BoxDistance(p, hx, hy, 0);
        case PlaceholderShape::Fill:
            // Minus infinity gives full coverage and no rim at every pixel.
            return -std::numeric_limits<float>::infinity();
        case PlaceholderShape::Rounded:
            return BoxDistance(p, hx, hy, 0.22f * std::min(hx, hy) * 2);
        case PlaceholderShape::Circle:
            return EllipseDistance(p, hx, hy);
        case PlaceholderShape::Ring: {
            // This is half the band's width. Half sizes of 50 give 11, so the band is centred on
            // radius 39 and runs from 28 to 50.
            float thickness = 0.22f * std::min(hx, hy);
            return std::fabs(EllipseDistance(p, hx - thickness, hy - thickness)) - thickness;
        }
        default:
            // Needs the points built by DrawPlaceholder; with none the distance stays huge and
            // nothing is drawn.
            return PolygonDistance(p, poly);
    }
}

uint32_t Pack(Color c, float alpha) {
    Color out = c;
    out.a = c.a * alpha;
    return out.ToArgb32();
}

// Draws white-on-colour text into the image, centred, at most 60 % of the height.
void DrawLabel(std::vector<uint32_t>& pixels, int width, int height, std::string_view label, Color color) {
    if (label.empty()) return;
    // Starts at half the shorter side and shrinks if the text would pass 90 % of the width, but
    // not below 6. In a 100 by 40 image the height starts at 20; a measure of 7 would make the
    // text 140 wide, so it drops to 12.
    int lineHeight = std::max(6, static_cast<int>(static_cast<float>(std::min(width, height)) * 0.5f));
    float em = Font::MeasureLine(label);
    if (em * static_cast<float>(lineHeight) > static_cast<float>(width) * 0.9f && em > 0)
        lineHeight = std::max(6, static_cast<int>(static_cast<float>(width) * 0.9f / em));
    auto image = Font::Rasterize(label, lineHeight);
    if (!image) return;
    int ox = (width - image->width) / 2, oy = (height - image->height) / 2;
    for (int y = 0; y < image->height; ++y) {
        int ty = oy + y;
        // Text at the minimum height can still be larger than the image, so pixels falling outside
        // it are skipped.
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < image->width; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= width) continue;
            float a = static_cast<float>(image->alpha[static_cast<size_t>(y * image->width + x)]) / 255.f;
            if (a <= 0) continue;
            uint32_t& dst = pixels[static_cast<size_t>(ty * width + tx)];
            Color under = Color::FromArgb32(dst);
            if (under.a <= 0) continue;  // keep the label inside the shape
            // Keeps the alpha of the pixel below, so text over an antialiased edge does not harden
            // it.
            Color mixed = Color::Lerp(under, {color.r, color.g, color.b, under.a}, a * color.a);
            dst = mixed.ToArgb32();
        }
    }
}

}  // namespace

// The match is exact, including case; an unknown name gives nullopt and leaves the choice to the
// caller.
std::optional<PlaceholderShape> ParsePlaceholderShape(std::string_view name) {
    static const std::pair<std::string_view, PlaceholderShape> names[] = {
        {"square", PlaceholderShape::Square},
        {"fill", PlaceholderShape::Fill},
        {"rounded", PlaceholderShape::Rounded},
        {"rounded_square", PlaceholderShape::Rounded},
        {"circle", PlaceholderShape::Circle},
        {"diamond", PlaceholderShape::Diamond},
        {"triangle", PlaceholderShape::Triangle},
        {"hexagon", PlaceholderShape::Hexagon},
        {"star", PlaceholderShape::Star},
        {"ring", PlaceholderShape::Ring},
        {"heart", PlaceholderShape::Heart},
        {"check", PlaceholderShape::Check},
    };
    for (const auto& [n, s] : names)
        if (n == name) return s;
    return std::nullopt;
}

std::vector<uint32_t> DrawPlaceholder(PlaceholderShape shape, int width, int height, Color color,
                                      std::string_view label, Color labelColor) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Half a pixel short of the half size, which puts the outline through the centres of the
    // outermost pixels: a width of 4 gives 1.5, and the first column's centre is at -1.5.
    float hx = static_cast<float>(width) * 0.5f - 0.5f, hy = static_cast<float>(height) * 0.5f - 0.5f;
    // A side of 1 pixel or less returns here with the image still transparent; the ellipse and
    // ring distances divide by these sizes.
    if (hx <= 0 || hy <= 0) return pixels;
    std::vector<P> poly;
    switch (shape) {
        case PlaceholderShape::Diamond:
            poly = RegularPolygon(4, hx, hy, 90);
            break;
        case PlaceholderShape::Triangle:
            poly = {{-hx, -hy}, {hx, -hy}, {0, hy}};
            break;
        case PlaceholderShape::Hexagon:
            poly = RegularPolygon(6, hx, hy, 90);
            break;
        case PlaceholderShape::Star:
            poly = RegularPolygon(5, hx, hy, 90, 0.45f);
            break;
        case PlaceholderShape::Heart:
            // The classic heart curve, scaled to the box: x 16 sin^3 t, y 13 cos t - 5 cos 2t - ...
            for (int i = 0; i < 96; ++i) {
                float t = 6.2831853f * static_cast<float>(i) / 96.f;
                float x = 16 * std::pow(std::sin(t), 3.f);
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                // Shifts and scales the curve to fit the box: its lowest point, y = -17, becomes
                // -14.5 / 14.5 = -1 and so lands on -hy.
                poly.push_back({x / 16.f * hx, (y + 2.5f) / 14.5f * hy});
            }
            break;
        case PlaceholderShape::Check:
            // A tick: a short stroke down to the elbow, a long one up to the right.
            for (P q : {P{-0.73f, 0.09f}, P{-0.35f, -0.42f}, P{0.73f, 0.88f}, P{0.97f, 0.68f}, P{-0.35f, -0.88f},
                        P{-0.97f, -0.09f}})
                poly.push_back({q.x * hx, q.y * hy});
            break;
        default:
            break;
    }
    // A darker rim keeps neighbouring pieces of one colour apart.
    float rim = std::max(1.f, std::min(hx, hy) / 12.f);
    Color dark{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Takes the pixel's centre, and flips y because rows count downwards while the shapes
            // have y up.
            P p{static_cast<float>(x) + 0.5f - static_cast<float>(width) * 0.5f,
                static_cast<float>(height) * 0.5f - (static_cast<float>(y) + 0.5f)};
            float d = ShapeDistance(shape, p, hx, hy, poly);
            // Spreads the edge over one pixel: a centre on the outline gets half coverage, and one
            // half a pixel further out gets none.
            float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage <= 0) continue;
            // Blends to the rim colour over one pixel as well. With a rim of 2, a distance of -2.5
            // or deeper keeps the plain colour, and -1.5 or nearer the edge is fully dark.
            float edge = std::clamp(d + rim + 0.5f, 0.f, 1.f);
            pixels[static_cast<size_t>(y * width + x)] =
                Pack(Color::LerpUnclamped(color, dark, edge), coverage);
        }
    }
    DrawLabel(pixels, width, height, label, labelColor);
    return pixels;
}

std::vector<uint32_t> DrawMissingArt(int width, int height, std::string_view name) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // At least 4 pixels, which also keeps the divisor above zero for tiny images; a 64 by 64 image
    // gets cells of 8.
    int cell = std::max(4, std::min(width, height) / 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] =
                ((x / cell + y / cell) % 2 == 0) ? Color::magenta.ToArgb32() : 0xFF000000u;
    DrawLabel(pixels, width, height, name, Color::white);
    return pixels;
}

}  // namespace engine
