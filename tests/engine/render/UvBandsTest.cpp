#include "engine/render/UvBands.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::DrawVertex;

namespace {

float Area(const std::vector<DrawVertex>& v, const std::vector<int>& idx) {
    float sum = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        auto a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

TEST(UvBands, SplitsAtWholeNumbersAndKeepsTheShape) {
    struct Case {
        float u0, u1, v1;
        int pieces;  // polygons after the cut (each is a fan of triangles)
    };
    for (Case c : {Case{0, 1, 1, 1}, Case{0, 2.5f, 1, 3}, Case{-0.5f, 0.5f, 1, 2}, Case{0, 2, 2, 4}}) {
        // A quad x 0..10, y 0..1 with u from u0 to u1 and v from 0 to v1.
        std::vector<DrawVertex> quad{{{0, 0, 0}, {c.u0, 0}},
                                     {{10, 0, 0}, {c.u1, 0}},
                                     {{10, 1, 0}, {c.u1, c.v1}},
                                     {{0, 1, 0}, {c.u0, c.v1}}};
        std::vector<int> idx{0, 1, 2, 0, 2, 3};
        auto out = engine::SplitUvBands(quad, idx);
        EXPECT_NEAR(Area(out.vertices, out.indices), 10, 1e-3) << c.u1;
        EXPECT_FALSE(engine::UvsRepeat(out.vertices)) << c.u1;
        EXPECT_GE(out.indices.size() / 3, static_cast<size_t>(c.pieces)) << c.u1;
        // A vertex on the cut at x = 4 (u 1 for 0..2.5) maps to the end of one band and the start of the
        // next.
        if (c.u1 == 2.5f) {
            bool start = false, end = false;
            for (const auto& v : out.vertices)
                if (std::fabs(v.position.x - 4) < 1e-4) (v.uv.x < 0.5f ? start : end) = true;
            EXPECT_TRUE(start && end);
        }
    }
}

TEST(UvBands, BadIndicesAreDropped) {
    std::vector<DrawVertex> tri{{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {3, 0}}, {{0, 1, 0}, {0, 1}}};
    auto out = engine::SplitUvBands(tri, {0, 1, 7, -1, 0, 1, 0, 1});
    EXPECT_TRUE(out.indices.empty());
}

}  // namespace
