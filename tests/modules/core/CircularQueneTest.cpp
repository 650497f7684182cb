/*
 * Checks that CircularQuene keeps the newest items up to its maximum, drops the oldest on Add and
 * answers an empty Pop with a report and no value.
 */
#include "modules/core/CircularQuene.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Services.h"

namespace {

class CircularQueneTest : public support::ServicesTest {};

TEST_F(CircularQueneTest, KeepsTheNewestItemsUpToItsMaximum) {
    OrvModule::Core::CircularQuene<int> history(10);
    for (int i = 1; i <= 11; ++i) history.Add(i);
    EXPECT_EQ(history, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(history.Pop(), 11);

    history.MaxCount(5);  // not trimmed until the next Add, which drops one item only
    EXPECT_EQ(history.size(), 9u);
    // Ten items, 2 to 10 and the new 12, exceed the maximum of 5, yet just the 2 is dropped.
    history.Add(12);
    EXPECT_EQ(history.size(), 9u);
    EXPECT_EQ(history.front(), 3);
}

TEST_F(CircularQueneTest, PopOnAnEmptyQueueIsReportedAndAnswersNone) {
    OrvModule::Core::CircularQuene<int> history(3);
    EXPECT_EQ(history.Pop(), std::nullopt);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_CircularQuene.Pop_:_the_queue_is_empty"));
}

}  // namespace
