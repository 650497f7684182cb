/*
 * Pins down the arithmetic that divides levels into map chunks and picks each chunk's name and
 * template. All indexes are zero-based, and the checks use plain numbers without building a map.
 */
#include "screens/map/MapChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapChunks, CountAndLastChunkFollowTheLevelCount) {
    struct Case {
        int levels, chunks, lastFirst;
    };
    // Chunks start at 0, 10, 20, 35, 50, 65 and 80, so 89 levels need 7. The last chunk must also
    // hold the index just past the list: 34 levels fit in 3 chunks, but 35 levels need a fourth
    // starting at 35.
    for (const Case& c : {Case{89, 7, 80}, Case{1000, 68, 995}, Case{20, 3, 20}, Case{34, 3, 20}, Case{35, 4, 35}}) {
        EXPECT_EQ(MapChunks::Count(c.levels), c.chunks) << c.levels;
        EXPECT_EQ(MapChunks::LastChunkFirstLevel(c.levels), c.lastFirst) << c.levels;
        // The last chunk's first level is the one the chunk arithmetic gives it.
        EXPECT_EQ(MapChunks::FirstLevel(c.chunks - 1), c.lastFirst) << c.levels;
    }
}

TEST(MapChunks, LevelsFallIntoChunksOfTenTenThenFifteen) {
    struct Case {
        int level, chunk;
    };
    // From level 20 on the chunk is 2 + (level - 20) / 15: level 999 gives 2 + 65 = 67.
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{34, 2}, Case{35, 3},
                          Case{79, 5}, Case{80, 6}, Case{999, 67}}) {
        EXPECT_EQ(MapChunks::ChunkOf(c.level), c.chunk) << c.level;
        // Every level lies within its chunk's first level and the next chunk's.
        EXPECT_LE(MapChunks::FirstLevel(c.chunk), c.level) << c.level;
        EXPECT_GT(MapChunks::FirstLevel(c.chunk + 1), c.level) << c.level;
    }
    EXPECT_EQ(MapChunks::FirstLevel(2), 20);
    EXPECT_EQ(MapChunks::FirstLevel(3), 35);
}

TEST(MapChunks, NamesAndTemplates) {
    // The first four chunks have their own names; after that two neighbours share one.
    const std::vector<std::string> names = {"0", "1", "2", "3", "4", "4", "5", "5"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(MapChunks::Name(k), names[static_cast<size_t>(k)]) << k;
    const std::vector<std::string> templates = {"FirstLevel", "SecondLevel", "OtherLevel", "OtherLevel",
                                                "OtherLevel", "OtherLevel", "ComingSoon"};
    // The last of the 7 chunks, index 6, takes "ComingSoon" instead of "OtherLevel".
    for (int k = 0; k < 7; ++k) EXPECT_EQ(MapChunks::TemplateName(k, 7), templates[static_cast<size_t>(k)]) << k;
}

}  // namespace
