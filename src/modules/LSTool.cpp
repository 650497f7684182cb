/*
 * A set of static helpers: random integers with an optional repeatable sequence, a stable index
 * derived from an identifier, and flat line meshes. Rand draws from one shared generator once a
 * seed is set, and from the engine's random source otherwise. For outlines,
 * CreateBoundMeshFromRect lists the corners, MakeRound softens them and CreateLineMesh turns the
 * path into a strip of triangles.
 */
#include "modules/LSTool.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/UniformRandom.h"
#include "modules/locator/Facades.h"
#include "sdk/device/Device.h"

namespace LSCommon {
namespace {

using engine::Vector3;
using OrvModule::DependencyResolver::Debugger;

// One state for the whole process. Each seeded draw moves seed on, so reading it and setting it
// again later resumes the sequence from that point.
struct Generator {
    int32_t seed = 0;
    bool useSeed = false;
};

Generator& State() {
    static Generator generator;
    return generator;
}

// On unsigned 32-bit arithmetic: the wrap-around is the generator, and signed overflow is not
// defined in C++.
uint32_t Step(int32_t& seed) {
    // From seed 0 the new seed is 2531011, and shifting it right by 16 gives 38. The mask keeps
    // results within 0..32767. Changing a constant or the shift would change every seeded
    // sequence.
    uint32_t next = static_cast<uint32_t>(seed) * 214013u + 2531011u;
    seed = static_cast<int32_t>(next);
    return (next >> 16) & 0x7FFFu;
}

// Each character of the UTF-8 text as one ASCII byte, as an ASCII encoder would give it.
int64_t AsciiSum(std::string_view text) {
    constexpr int kReplacement = 63;
    int64_t sum = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            sum += c;
            ++i;
            continue;
        }
        // Bytes that cannot start a sequence get length 1. The 0xE0 test also catches 0xF5 and
        // above, which is why the next line sets those back to 1.
        size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
        if (c >= 0xF5) length = 1;
        size_t k = 1;
        // Stops at the end of the text or at the first byte that is no continuation, so the next
        // character is not swallowed. k starts at 1, which guarantees progress. "aé" takes three
        // bytes but sums to 97 + 63 = 160.
        while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
            ++k;
        // A broken sequence counts one replacement for what was read, as a decoder would.
        sum += kReplacement;
        i += k;
    }
    return sum;
}

// A vector too short to have a direction becomes zero, which avoids dividing by zero when two
// neighbouring points coincide.
Vector3 Normalise(Vector3 v) {
    float length = v.Length();
    return length < 0.00001f ? Vector3{} : v * (1.0f / length);
}

// The left-hand normal of the segment in the x-y plane: cross(b - a, (0, 0, -1)).
Vector3 SegmentNormal(Vector3 a, Vector3 b) {
    // From (0,0) to (1,0) the difference is (1,0) and the normal (0,1), to the left of the
    // direction of travel.
    Vector3 d = b - a;
    return Normalise({-d.y, d.x, 0});
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

int32_t LSTool::Seed() {
    return State().seed;
}

// Setting a seed also switches Rand to the seeded sequence. UseSeed(false) switches back but keeps
// the seed for later.
void LSTool::Seed(int32_t value) {
    State().seed = value;
    State().useSeed = true;
}

bool LSTool::UseSeed() {
    return State().useSeed;
}

void LSTool::UseSeed(bool value) {
    State().useSeed = value;
}

int LSTool::Rand(int min, int max) {
    auto& g = State();
    if (!g.useSeed) return engine::UniformRandom::Range(min, max);
    Debugger::Assert(max >= min, "LSTool.Rand - Min can not be larger than the Max.");
    // Returns before Step, so an empty range does not advance the sequence, and the remainder
    // below never divides by zero.
    if (min == max) return max;
    int64_t r = Step(g.seed);
    // The span in 64 bits: max - min overflows 32 bits at extreme bounds.
    int64_t span = static_cast<int64_t>(max) - min;
    // max itself is excluded. With seed 0, Rand(0, 10) draws 38 and returns 38 % 10 = 8. Since a
    // draw is at most 32767, results lie within min..min + 32767 however wide the span.
    return static_cast<int>(min + r % span);
}

// Advances the caller's own seed and leaves the shared generator untouched.
int LSTool::MS_Rand(int32_t& seed) {
    return static_cast<int>(Step(seed));
}

// Visits the indexes in random order, each at most once, until action returns false. endIndex is
// included, so 2 and 4 give three candidates. The order comes from the engine's random source even
// when a seed is set.
void LSTool::ExecuteForEachRandomIndex(int beginIndex, int endIndex, const std::function<bool(int)>& action) {
    Debugger::Assert(beginIndex >= 0 && endIndex >= beginIndex,
                     "ExecuteOfEachRandomIndex - Index bigger than zero. Begin index bigger than end index.");
    std::vector<int> indexes;
    // A 64-bit counter, because an int could not step past an endIndex of INT_MAX to end the loop.
    for (int64_t i = beginIndex; i <= endIndex; ++i) indexes.push_back(static_cast<int>(i));
    bool go = true;
    while (!indexes.empty() && go) {
        int p = engine::UniformRandom::Range(0, static_cast<int>(indexes.size()));
        go = action(indexes[p]);
        indexes.erase(indexes.begin() + p);
    }
}

int LSTool::GetUniqueIndex(int max) {
    return GetUniqueIndex(sdk::Device::AdvertisingId(), max);
}

// The same text and max always give the same index: "ab" sums to 195, which gives 5 for max 10.
// Different texts can share an index, for instance the same letters in another order.
int LSTool::GetUniqueIndex(std::string_view advertisingId, int max) {
    if (max <= 0) return 0;
    return static_cast<int>(AsciiSum(advertisingId) % max);
}

engine::MeshPtr LSTool::CreateLineMesh(const std::vector<Vector3>& pos, float lineWidth, float uvScale,
                                       bool flipY, bool closed, LineOffset Loffset) {
    const int n = static_cast<int>(pos.size());
    Debugger::Assert(n > 1, "LSTool.CreateLineMesh pos lenth fail : " + std::to_string(n));
    auto mesh = std::make_shared<engine::Mesh>("LineMesh");
    if (n < 2) return mesh;

    std::vector<int> triangles;
    // Point i owns vertices 2i and 2i + 1, so each segment joins two such pairs with two
    // triangles. The first segment gives 0,3,2 and 0,1,3. Three points make 6 vertices and 12
    // indices.
    for (int k = 0; k < n - 1; ++k)
        for (int t : {2 * k, 2 * k + 3, 2 * k + 2, 2 * k, 2 * k + 1, 2 * k + 3}) triangles.push_back(t);

    std::vector<float> d(n, 0.f);
    for (int i = 1; i < n; ++i) d[i] = d[i - 1] + (pos[i - 1] - pos[i]).Length();
    const float length = d[n - 1];
    // The run is rounded to whole repeats so that the texture does not end partway: a length of
    // 2.6 with uvScale 1 spreads u from 0 to 3.
    const float repeats = static_cast<float>(static_cast<int>(length + 0.5f));
    // A path of no length has no texture run to spread.
    for (float& di : d) di = length > 0 ? repeats * uvScale * di / length : 0.f;

    std::vector<Vector3> vertices(2 * n);
    std::vector<engine::Vector2> uv(2 * n);
    // m carries both the direction and the full width. Centered puts half on each side of the
    // path, while Inner and Outer keep one edge on it. The even vertex is always on the side away
    // from the normal.
    auto place = [&](int i, Vector3 m) {
        Vector3 p = pos[i];
        switch (Loffset) {
            case LineOffset::Centered:
                vertices[2 * i] = p - m * 0.5f;
                vertices[2 * i + 1] = p + m * 0.5f;
                break;
            case LineOffset::Inner:
                vertices[2 * i] = p - m;
                vertices[2 * i + 1] = p;
                break;
            case LineOffset::Outer:
                vertices[2 * i] = p;
                vertices[2 * i + 1] = p + m;
                break;
        }
        uv[2 * i] = {d[i], flipY ? 1.f : 0.f};
        uv[2 * i + 1] = {d[i], flipY ? 0.f : 1.f};
    };

    // Closed suits a path whose last point repeats its first: the last segment then counts as the
    // one before the start. For an open path the zero vector leaves the first point with its own
    // segment's normal.
    Vector3 previous = closed ? SegmentNormal(pos[n - 2], pos[n - 1]) : Vector3{};
    for (int i = 0; i < n - 1; ++i) {
        Vector3 current = SegmentNormal(pos[i], pos[i + 1]);
        // Adding the two unit normals gives the direction halfway between them, and normalising
        // again keeps the offset at lineWidth. At a corner between (-1,0) and (0,1) it points
        // along about (-0.71, 0.71).
        place(i, Normalise(previous + current) * lineWidth);
        // The last point takes its own segment's normal, whatever closed says.
        if (i == n - 2) place(n - 1, current * lineWidth);
        previous = current;
    }

    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uv);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
}

engine::MeshPtr LSTool::CreateBoundMeshFromRect(engine::Rect rc, float lineWidth, float radius, float uvScale,
                                                LineOffset Loffset) {
    const float xMin = rc.x, yMin = rc.y, xMax = rc.x + rc.width, yMax = rc.y + rc.height;
    // With positive width and height the path starts by going up the xMin side, so the left-hand
    // normals point out of the rectangle and Outer grows outwards. The first corner is repeated at
    // the end, as MakeRound's wrap-around expects.
    std::vector<Vector3> corners = {
        {xMin, yMin, 0}, {xMin, yMax, 0}, {xMax, yMax, 0}, {xMax, yMin, 0}, {xMin, yMin, 0}};
    return CreateLineMesh(MakeRound(corners, radius), lineWidth, uvScale, false, true, Loffset);
}

std::vector<Vector3> LSTool::MakeRound(const std::vector<Vector3>& vec, float radius) {
    std::vector<Vector3> out;
    const size_t c = vec.size();
    if (c < 2) return vec;
    for (size_t i = 0; i < c; ++i) {
        // The neighbours wrap past the repeated end point: vec[c - 1] equals vec[0] in a closed
        // path, so the point before the first is vec[c - 2] and the one after the last is vec[1].
        Vector3 previous = i == 0 ? vec[c - 2] : vec[i - 1];
        Vector3 next = i == c - 1 ? vec[1] : vec[i + 1];
        Vector3 a = Normalise(previous - vec[i]);
        Vector3 b = Normalise(next - vec[i]);
        // Only corners close to a right angle, roughly 84 to 96 degrees, are cut; others pass
        // through unchanged. With the corner at the origin, neighbours along x and y and radius 1,
        // the three points are (1,0), (0.3,0.3) and (0,1). The radius is not limited by the
        // segment lengths, so the caller must choose one that fits.
        if (std::fabs(Dot(a, b)) < 0.1f) {
            out.push_back(vec[i] + a * radius);
            out.push_back(vec[i] + (a + b) * radius * 0.3f);
            out.push_back(vec[i] + b * radius);
        } else {
            out.push_back(vec[i]);
        }
    }
    return out;
}

}  // namespace LSCommon
