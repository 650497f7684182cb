/*
 * Checks that a Candy starts at scale 0 and has grown to full size within 32 frames.
 */
#include "specials/Candy.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "specials/Shining.h"
#include "specials/TweenAnim.h"
#include "support/Services.h"

namespace {

class CandyTest : public support::ServicesTest {};

TEST_F(CandyTest, PopsInEachTimeItIsEnabled) {
    auto o = engine::GameObject::Create("Candy");
    o->AddComponent<Candy>();
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0);
    Frames(32);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);
    // Switching the object off and on must restart the growth from 0.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0);
}

}  // namespace
