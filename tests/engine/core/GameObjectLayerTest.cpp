// An object's layer: 0..31, 0 by default; a value out of range is refused with a log line.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace {

TEST(GameObjectLayer, InRangeIsTakenOutOfRangeIsRefusedAndLogged) {
    floe_test::TestEngine t;
    auto go = engine::GameObject::Create("spot");
    EXPECT_EQ(go->layer(), 0);
    EXPECT_EQ(go->layerBit(), 1u);
    EXPECT_TRUE(go->SetLayer(31));
    EXPECT_EQ(go->layerBit(), 1u << 31);
    for (int bad : {-1, 32, 1000}) {
        EXPECT_FALSE(go->SetLayer(bad));
        EXPECT_EQ(go->layer(), 31);
    }
    EXPECT_TRUE(t.log.Contains(engine::LogType::Error,
                               "GameObject.SetLayer : 'spot' layer 32 is out of range 0..31"));
}

}  // namespace
