/*
 * Draws a hundred fresh ids and checks each against the text check, which must itself turn down
 * upper case, another version digit and missing hyphens.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Guid, NewV4IsLowerCaseVersionFourText) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string g = engine::Guid::NewV4();
        EXPECT_TRUE(engine::Guid::IsV4Text(g)) << g;
        seen.insert(g);
    }
    // A repeated id would leave the set smaller than 100.
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_FALSE(engine::Guid::IsV4Text("6F9619FF-8B86-4011-B42D-00C04FC964FF"));  // upper case
    EXPECT_FALSE(engine::Guid::IsV4Text("6f9619ff-8b86-1011-b42d-00c04fc964ff"));  // version 1
    EXPECT_FALSE(engine::Guid::IsV4Text("6f9619ff8b864011b42d00c04fc964ff"));
}

}  // namespace
