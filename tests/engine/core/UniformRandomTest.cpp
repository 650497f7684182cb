/*
 * Checks a seeded generator through the numbers it gives: a pinned sequence, the bounds and
 * evenness of its ranges, and shuffles. The tests seed their sources with fixed numbers, so the
 * statistical checks give the same result on every run. The last test compares the static facade
 * with a separate source of the same seed, call by call.
 */
#include "engine/core/UniformRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <vector>

namespace {

using engine::RandomSource;
using engine::UniformRandom;

// Seeds whose first draw is the lowest and the highest of Value()'s steps.
constexpr uint32_t kSeedFirstValueZero = 68341133;
constexpr uint32_t kSeedFirstValueOne = 14784396;

TEST(UniformRandom, SequenceIsPinnedForASeed) {
    // Fixed numbers for seed 42: a change of mapping or generator shows up here (and saves, replays
    // and colour bags would change with it).
    RandomSource source(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(source.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{37, 79, 95, 18, 73, 77, 59, 59}));
    // Continues on the same source after the eight integers, so adding or reordering a draw above
    // changes the numbers expected here.
    EXPECT_EQ(source.Value(), 0.15601861f);
    EXPECT_EQ(source.Range(-1.0f, 1.0f), -0.10833454f);
}

TEST(UniformRandom, IntRangeStaysInItsBounds) {
    struct Case {
        int min, max, lo, hi;  // every result in [lo, hi]
    };
    // The upper bound is left out unless both bounds are equal. Mirrored, {3, -2} counts down from
    // 3 and leaves out -2, which gives -1 to 3: five values.
    const Case cases[] = {
        {0, 6, 0, 5},
        {-3, 2, -3, 1},
        {5, 5, 5, 5},
        {0, 1, 0, 0},
        {3, -2, -1, 3},  // mirrored: (max, min]
        {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
        {INT_MAX - 3, INT_MAX, INT_MAX - 3, INT_MAX - 1},
        {INT_MAX, INT_MAX - 2, INT_MAX - 1, INT_MAX},
    };
    RandomSource source(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) ++seen[source.Range(c.min, c.max)];
        EXPECT_EQ(seen.begin()->first, c.lo);
        EXPECT_EQ(seen.rbegin()->first, c.hi);
        // With the lowest and highest already checked, the right number of distinct values means
        // there is no gap. The widest case has six values, so 2000 draws are ample to see each of
        // them.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1));
    }
    for (int i = 0; i < 1000; ++i) {
        // The span here is 2^32 - 1, which does not fit an int: max - min in signed arithmetic
        // would overflow.
        int v = source.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(UniformRandom, IntRangeIsEven) {
    // An odd span, where a mapping that drops or folds bits shows at once.
    RandomSource source(3);
    std::vector<int> counts(3);
    const int draws = 300000;
    for (int i = 0; i < draws; ++i) ++counts[source.Range(0, 3)];
    // Expects 100000 of each value, give or take 1000. The standard deviation is about 258, so an
    // even mapping fits easily.
    for (int c : counts) EXPECT_NEAR(c, draws / 3, draws / 300);
}

TEST(UniformRandom, FloatRangesIncludeBothEnds) {
    RandomSource source(kSeedFirstValueZero);
    EXPECT_EQ(source.Value(), 0.0f);
    // The constants describe a first draw only, so the source is seeded again before each check
    // that relies on one.
    source.Seed(kSeedFirstValueOne);
    EXPECT_EQ(source.Value(), 1.0f);

    source.Seed(kSeedFirstValueZero);
    EXPECT_EQ(source.Range(-0.5f, 0.5f), -0.5f);
    source.Seed(kSeedFirstValueOne);
    EXPECT_EQ(source.Range(-0.5f, 0.5f), 0.5f);
    source.Seed(kSeedFirstValueOne);
    // The ends differ so much in size that rounding in the interpolation could miss the upper one;
    // it has to come out exactly.
    EXPECT_EQ(source.Range(0.1f, 1e8f), 1e8f);
    source.Seed(kSeedFirstValueOne);
    EXPECT_EQ(source.Range(180.0f, 0.0f), 0.0f);  // either order
    EXPECT_EQ(source.Range(2.5f, 2.5f), 2.5f);

    source.Seed(9);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = source.Range(3.0f, 5.0f);
        ASSERT_GE(v, 3.0f);
        ASSERT_LE(v, 5.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000, 4.0, 0.05);
}

TEST(UniformRandom, ShuffleGivesEveryOrderEvenly) {
    RandomSource source(5);
    std::map<std::vector<int>, int> orders;
    const int rounds = 60000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> v{0, 1, 2};
        source.Shuffle(v.begin(), v.end());
        ++orders[v];
    }
    ASSERT_EQ(orders.size(), 6u);
    // Three items have 3! = 6 orders, so each is expected 10000 times, within 1000.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, rounds / 6, rounds / 60);

    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    std::vector<int> shuffled = many;
    source.Shuffle(shuffled.begin(), shuffled.end());
    EXPECT_NE(shuffled, many);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));

    // Empty and one-item ranges have nothing to swap and must pass through unharmed.
    std::vector<int> none, one{4};
    source.Shuffle(none.begin(), none.end());
    source.Shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(UniformRandom, FacadeIsItsOwnSeededSource) {
    UniformRandom::Seed(1234);
    RandomSource mirror(1234);
    RandomSource other(1234);
    for (int i = 0; i < 5; ++i) other.Range(0, 10);  // another source does not move the facade
    // Both sides have to make the same calls in the same order from here on, or their sequences
    // drift apart.
    EXPECT_EQ(UniformRandom::Range(0, 1000), mirror.Range(0, 1000));
    EXPECT_EQ(UniformRandom::Range(0.0f, 1.0f), mirror.Range(0.0f, 1.0f));
    EXPECT_EQ(UniformRandom::Value(), mirror.Value());
    std::vector<int> a{1, 2, 3, 4, 5, 6}, b = a;
    UniformRandom::Shuffle(a.begin(), a.end());
    mirror.Shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);

    // The returned seed is enough to repeat what the facade draws next, which lets a randomly
    // seeded run be replayed.
    uint32_t seed = UniformRandom::SeedFromEntropy();
    RandomSource replay(seed);
    EXPECT_EQ(UniformRandom::Range(0, 1 << 30), replay.Range(0, 1 << 30));
}

}  // namespace
