/*
 * Checks LSTool's helpers against fixed answers: bucketing an id, drawing random numbers, visiting
 * indices in random order and building line meshes. The generator state belongs to LSTool itself,
 * not to an object, so the fixture resets it around its tests. Setting a seed also switches the
 * seeded generator on, and Rand then steps that seed until UseSeed(false) sends draws back to the
 * engine's source. Reversed bounds and a one-point path are checked through the log.
 */
#include "modules/LSTool.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/UniformRandom.h"
#include "sdk/device/Device.h"
#include "support/Services.h"

namespace {

using LSCommon::LSTool;

TEST(LSTool, UniqueIndexIsTheAsciiSumModuloMax) {
    struct Case {
        std::string id;
        int max;
        int expected;
    };
    const std::string d10(10, 'd');  // 10 x 100
    // The expected value is the sum of the character codes modulo max, so AB with 20 gives 131 %
    // 20 = 11. A character outside ASCII adds 63 once, however many bytes it has. Some literals
    // are split before the letter a because it is also a hex digit and would be read as part of
    // the escape.
    const std::vector<Case> cases = {
        {d10 + "1", 100, 49},  // sum 1049
        {d10 + "2", 100, 50},  // sum 1050
        {"", 100, 0},          // an empty id
        {"A", 0, 0},           // max 0 gives 0
        {"A", -7, 0},          // as does a negative max
        {"AB", 20, (65 + 66) % 20},
        {"\xC3\xA9", 100, 63},  // one character outside ASCII counts as '?'
        {"\xF0\x9F\x98\x80"
         "a",
         1000, 63 + 97},  // a four-byte character too
        {"\xFF"
         "a",
         1000, 63 + 97},         // a byte that is no character
        {"\xE2\x82", 1000, 63},  // a sequence cut short
    };
    for (const auto& c : cases) EXPECT_EQ(LSTool::GetUniqueIndex(c.id, c.max), c.expected) << c.id;
}

TEST(LSTool, UniqueIndexReadsTheDevicesAdvertisingId) {
    // The one-argument form takes its id from this setting. The last line clears it so that later
    // tests do not inherit it.
    sdk::Device::SetAdvertisingIdSetting(std::string(10, 'd') + "2");
    EXPECT_EQ(LSTool::GetUniqueIndex(100), 50);
    EXPECT_EQ(LSTool::GetUniqueIndex(100), 50) << "the same on every call";
    sdk::Device::SetAdvertisingIdSetting(std::nullopt);
}

// The seeded generator, line meshes and the random visit report through the service locator.
class LSToolTest : public support::ServicesTest {
  protected:
    LSToolTest() { Unseed(); }
    ~LSToolTest() override { Unseed(); }
    static void Unseed() {
        // Seed has to come before UseSeed, because setting a seed turns the seeded generator on,
        // even with the value 0.
        LSTool::Seed(0);
        LSTool::UseSeed(false);
    }
    static std::vector<int> Draw(int count, int min, int max) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(LSTool::Rand(min, max));
        return out;
    }
};

TEST_F(LSToolTest, SeededSequencesMatchToTheBit) {
    LSTool::Seed(0);
    // From seed 0 the first raw values are 38 and 7719, as the MS_Rand test below shows. Their
    // remainders by the range 6 are 2 and 3, the first two draws here.
    EXPECT_EQ(Draw(5, 0, 6), (std::vector<int>{2, 3, 4, 1, 5}));
    LSTool::Seed(42);
    EXPECT_EQ(Draw(5, 0, 100), (std::vector<int>{75, 0, 69, 56, 83}));
    EXPECT_EQ(LSTool::Seed(), 1054043289);
    // Negative and extreme seeds wrap as 32-bit unsigned arithmetic does.
    LSTool::Seed(-1);
    EXPECT_EQ(Draw(3, 0, 100), (std::vector<int>{35, 39, 74}));
    EXPECT_EQ(LSTool::Seed(), static_cast<int32_t>(2368614256u));
    LSTool::Seed(INT_MAX);
    EXPECT_EQ(Draw(2, 0, 10), (std::vector<int>{5, 9}));
    EXPECT_EQ(LSTool::Seed(), static_cast<int32_t>(4096468593u));
}

TEST_F(LSToolTest, EqualBoundsDoNotStepTheSeed) {
    EXPECT_EQ(LSTool::Rand(3, 3), 3);
    EXPECT_EQ(LSTool::Seed(), 0);
    LSTool::Seed(7);
    EXPECT_EQ(LSTool::Rand(3, 3), 3);
    EXPECT_EQ(LSTool::Seed(), 7);
}

TEST_F(LSToolTest, UnseededDrawsComeFromTheEngineSource) {
    engine::UniformRandom::Seed(99);
    std::vector<int> drawn = Draw(20, 0, 6);
    // A second source with the same seed has to give the same 20 numbers, which shows that Rand
    // passes its bounds on and takes one draw per call.
    engine::RandomSource same(99);
    for (int v : drawn) EXPECT_EQ(v, same.Range(0, 6));
    EXPECT_EQ(LSTool::Seed(), 0);
    EXPECT_FALSE(LSTool::UseSeed());
}

TEST_F(LSToolTest, SeededResultsNeverExceedMinPlus32767) {
    LSTool::Seed(12345);
    // A raw value has 15 bits, so with min 0 nothing above 32767 can come out although max is
    // 100000.
    for (int v : Draw(2000, 0, 100000)) EXPECT_LE(v, 32767);
    for (int v : Draw(200, -10, 10)) {
        EXPECT_GE(v, -10);
        EXPECT_LT(v, 10);
    }
}

TEST_F(LSToolTest, ReversedBoundsAreReported) {
    LSTool::Seed(0);
    LSTool::Rand(6, 0);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_LSTool.Rand_-_Min_can_not_be_larger_than_the_Max."));
    EXPECT_NE(LSTool::Seed(), 0);  // it goes on
}

TEST_F(LSToolTest, MsRandStepsOnlyTheCallersSeed) {
    LSTool::Seed(5);
    int32_t own = 0;
    EXPECT_EQ(LSTool::MS_Rand(own), 38);
    EXPECT_EQ(LSTool::MS_Rand(own), 7719);
    EXPECT_EQ(LSTool::Seed(), 5);
}

TEST_F(LSToolTest, RandomVisitCoversTheRangeOnceAndStopsOnFalse) {
    std::multiset<int> seen;
    // Both bounds are inclusive here, unlike in Rand. A multiset keeps repeats, so an index
    // visited twice would fail the comparison.
    LSTool::ExecuteForEachRandomIndex(2, 5, [&](int i) {
        seen.insert(i);
        return true;
    });
    EXPECT_EQ(seen, (std::multiset<int>{2, 3, 4, 5}));

    int calls = 0;
    LSTool::ExecuteForEachRandomIndex(0, 9, [&](int) { return ++calls < 3; });
    EXPECT_EQ(calls, 3);

    LSTool::Seed(1);  // the seeded generator is not touched
    calls = 0;
    LSTool::ExecuteForEachRandomIndex(5, 4, [&](int) { return ++calls, true; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LSTool::Seed(), 1);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_ExecuteOfEachRandomIndex_-_Index_bigger_than_zero."));
}

TEST_F(LSToolTest, TwoPointLineMeshPlacesItsBandByOffset) {
    using LSCommon::LineOffset;
    const std::vector<engine::Vector3> path = {{0, 0, 0}, {2, 0, 0}};
    auto centered = LSTool::CreateLineMesh(path, 0.5f, 1, false, false, LineOffset::Centered);
    EXPECT_EQ(centered->vertices.size(), 4u);
    // Each path point gives two vertices, the right-hand one first, so 0 and 1 belong to the start
    // and 2 and 3 to the end. Both triangles run clockwise with +x to the right and +y up.
    EXPECT_EQ(centered->GetTriangles(0), (std::vector<int>{0, 3, 2, 0, 1, 3}));
    // The left-hand normal of a path to +x is +y.
    EXPECT_EQ(centered->vertices[0], (engine::Vector3{0, -0.25f, 0}));
    EXPECT_EQ(centered->vertices[1], (engine::Vector3{0, 0.25f, 0}));
    EXPECT_EQ(centered->vertices[3], (engine::Vector3{2, 0.25f, 0}));
    // uv: u runs 0..2 (two whole units), v 0 and 1.
    EXPECT_EQ(centered->uv[2], (engine::Vector2{2, 0}));
    EXPECT_EQ(centered->uv[3], (engine::Vector2{2, 1}));

    auto outer = LSTool::CreateLineMesh(path, 0.5f, 1, true, false, LineOffset::Outer);
    // Outer keeps the path on the even vertices and puts the full width of 0.5 to the left; Inner
    // keeps it on the odd ones and goes to the right. Centered splits the width into 0.25 on each
    // side.
    EXPECT_EQ(outer->vertices[0], path[0]);
    EXPECT_EQ(outer->vertices[2], path[1]);
    EXPECT_EQ(outer->vertices[1], (engine::Vector3{0, 0.5f, 0}));
    EXPECT_EQ(outer->uv[0], (engine::Vector2{0, 1}));  // flipped
    auto inner = LSTool::CreateLineMesh(path, 0.5f, 1, false, false, LineOffset::Inner);
    EXPECT_EQ(inner->vertices[1], path[0]);
    EXPECT_EQ(inner->vertices[0], (engine::Vector3{0, -0.5f, 0}));
}

TEST_F(LSToolTest, ShortPathsGiveAnEmptyMesh) {
    auto mesh = LSTool::CreateLineMesh({{1, 1, 0}}, 1, 1, false, false, LSCommon::LineOffset::Centered);
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_LSTool.CreateLineMesh_pos_lenth_fail_:_1\n"));
    auto still =
        LSTool::CreateLineMesh({{1, 1, 0}, {1, 1, 0}}, 1, 1, false, false, LSCommon::LineOffset::Centered);
    for (auto& uv : still->uv) EXPECT_EQ(uv.x, 0.f);  // no length: no NaN
}

TEST_F(LSToolTest, RoundedRectangleOutline) {
    auto mesh = LSTool::CreateBoundMeshFromRect({0, 0, 4, 2}, 0.1f, 0.5f, 1, LSCommon::LineOffset::Inner);
    // Five corners (the first repeated), three points each.
    ASSERT_EQ(mesh->vertices.size(), 30u);
    EXPECT_EQ(mesh->triangles().size(), 14u * 6u);
    // The first corner (0, 0), between (4, 0) before it and (0, 2) after it, becomes (0.5, 0),
    // (0.15, 0.15), (0, 0.5): the Inner band keeps the path on its second vertex.
    EXPECT_EQ(mesh->vertices[1], (engine::Vector3{0.5f, 0, 0}));
    // A true arc of radius 0.5 would pass at about 0.146, so the tight tolerance holds the mesh to
    // its own corner point of 0.15.
    EXPECT_NEAR(mesh->vertices[3].x, 0.15f, 1e-6);
    EXPECT_NEAR(mesh->vertices[3].y, 0.15f, 1e-6);
    EXPECT_EQ(mesh->vertices[5], (engine::Vector3{0, 0.5f, 0}));
    // Vertex 29 is the second vertex of the last path point and 5 that of the third, so their
    // match shows the outline closing on its first corner.
    EXPECT_EQ(mesh->vertices[29], mesh->vertices[5]);
}

}  // namespace
