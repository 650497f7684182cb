/*
 * Checks a recycler that makes copies of one template, hands them out through nextFree and takes
 * them back singly or all together. Its event carries the free count and the total after a change.
 */
#include "modules/pool/ObjectRecycler.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Templates.h"
#include "support/Services.h"

namespace {

class ObjectRecyclerTest : public support::ServicesTest {
  protected:
    ObjectRecyclerTest() {
        engine::Templates::Register(
            "Coin", [](engine::Transform* p) { return engine::GameObject::Create("Coin", p); });
    }
    ~ObjectRecyclerTest() override { engine::Templates::Unregister("Coin"); }
};

TEST_F(ObjectRecyclerTest, HandsOutInactiveCopiesAndAnnouncesTheCounts) {
    auto parent = engine::GameObject::Create("coins");
    ObjectRecycler recycler;
    recycler.Init("Coin", 2, parent.get());
    std::vector<std::pair<int, int>> changes;
    auto sub = recycler.onObjectRecyclerChanged.Subscribe(
        [&](int available, int total) { changes.emplace_back(available, total); });
    engine::GameObject* a = recycler.nextFree();
    engine::GameObject* b = recycler.nextFree();
    engine::GameObject* c = recycler.nextFree();
    // Two copies exist at first, so the takes leave 1 and then 0 free. The third finds none and
    // makes a new copy, raising the total to 3.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}, {0, 3}}));
    EXPECT_NE(a, b);
    EXPECT_EQ(c->transform().parent(), &parent->transform());
    EXPECT_TRUE(c->activeSelf());

    recycler.freeObject(b);
    EXPECT_EQ(changes.back(), std::make_pair(1, 3));
    recycler.freeAll();
    EXPECT_EQ(changes.size(), 4u);  // freeAll announces nothing
    // After freeAll the search starts from the first copy again, although b was given back
    // earlier.
    EXPECT_EQ(recycler.nextFree(), a);
    EXPECT_EQ(recycler.totalObjectsAtStart, 0);
}

}  // namespace
