// Chain pops over a grid of clickable items: row timings, the wobble, the ignore list, a re-enable
// while a chain pop runs; and the pudding breath.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/toolkit/ToolkitUIItem.h"
#include "screenfw/director/ChainPopBuilder.h"
#include "screenfw/director/PuddingAnimation.h"
#include "support/TestEngine.h"

namespace {

using OrvModule::SceneDirector::ChainPopBuilder;
using OrvModule::SceneDirector::PuddingAnimation;

struct Grid {
    floe_test::TestEngine t;
    engine::GameObject* root = nullptr;
    ChainPopBuilder* builder = nullptr;
    std::vector<engine::GameObject*> cells;  // row by row from the top

    explicit Grid(std::vector<std::string> ignore = {}) {
        root = engine::GameObject::Create("Buttons").get();
        root->SetActive(false);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                auto cell = engine::GameObject::Create(std::string(1, static_cast<char>('a' + 4 * r + c)), root);
                cell->transform().SetPosition({static_cast<float>(c), static_cast<float>(2 - r), 0});
                cell->AddComponent<engine::ToolkitUIItem>();
                cells.push_back(cell.get());
            }
        builder = root->AddComponent<ChainPopBuilder>();
        for (const std::string& name : ignore) builder->ignoreList.emplace_back(engine::GameObject::Create(name).get());
        root->SetActive(true);
    }
    float Scale(int row, int col = 0) const { return cells[static_cast<size_t>(4 * row + col)]->transform().localScale().x; }
};

TEST(ChainPopBuilder, RowsPopOneAfterAnotherAndWobble) {
    Grid g;
    ASSERT_EQ(g.builder->items.size(), 12u);
    EXPECT_EQ(g.builder->items.front()->name(), "a");  // the top row first (DOWN)
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g.Scale(r), 0) << r;
    g.t.Frames(2);  // 1/60 s into the chain
    EXPECT_GT(g.Scale(0), 0);
    EXPECT_EQ(g.Scale(0, 3), g.Scale(0, 0));  // a row pops together
    EXPECT_EQ(g.Scale(1), 0);
    g.t.Frames(1);  // 0.033 s: the second row (0.03 s) has begun
    EXPECT_GT(g.Scale(1), 0);
    EXPECT_EQ(g.Scale(2), 0);
    g.t.Frames(2);  // 0.067 s: the third (0.06 s)
    EXPECT_GT(g.Scale(2), 0);
    g.t.Frames(8);  // 0.2 s: the top row is full and jumps to 0.95
    EXPECT_FLOAT_EQ(g.Scale(0), 0.95f);
    g.t.Frames(30);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(g.Scale(r), 1, 1e-5f) << r;
}

TEST(ChainPopBuilder, NeighboursOnTheIgnoreListAreBothRemoved) {
    Grid g({"b", "c"});
    ASSERT_EQ(g.builder->items.size(), 10u);
    for (auto& item : g.builder->items) EXPECT_TRUE(item->name() != "b" && item->name() != "c");
    g.t.Frames(60);
    EXPECT_EQ(g.Scale(0, 1), 1);  // never popped, never shrunk
}

TEST(ChainPopBuilder, UpPopsTheLowestRowFirstAndEqualHeightsKeepTheirOrder) {
    floe_test::TestEngine t;
    auto root = engine::GameObject::Create("Row");
    root->SetActive(false);
    for (const char* name : {"x", "y", "z"}) engine::GameObject::Create(name, root.get())->AddComponent<engine::ToolkitUIItem>();
    auto low = engine::GameObject::Create("low", root.get());
    low->transform().SetPosition({0, -1, 0});
    low->AddComponent<engine::ToolkitUIItem>();
    auto* b = root->AddComponent<ChainPopBuilder>();
    b->direction = ChainPopBuilder::Y_DIRECTION::UP;
    root->SetActive(true);
    std::vector<std::string> order;
    for (auto& i : b->items) order.push_back(i->name());
    EXPECT_EQ(order, (std::vector<std::string>{"low", "x", "y", "z"}));
}

TEST(ChainPopBuilder, ReEnablingFinishesTheRunningPopAndStartsAgainFromNothing) {
    Grid g;
    g.t.Frames(4);
    g.root->SetActive(false);
    g.root->SetActive(true);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g.Scale(r), 0) << r;
    g.t.Frames(60);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(g.Scale(r), 1, 1e-5f) << r;
}

TEST(PuddingAnimation, OnceBreathesAndReturns) {
    floe_test::TestEngine t;
    auto go = engine::GameObject::Create("Title");
    go->SetActive(false);
    auto* p = go->AddComponent<PuddingAnimation>();
    p->playOnce = true;
    go->SetActive(true);
    t.Frames(40);  // x has reached 1.02 (0.6 s) and stays while y moves (until 0.7 s)
    EXPECT_NEAR(go->transform().localScale().x, 1.02f, 1e-5f);
    EXPECT_GT(go->transform().localScale().y, 0.97f);
    t.Frames(2);
    EXPECT_NEAR(go->transform().localScale().x, 1.02f, 1e-3f);
    t.Frames(50);  // then everything back over 0.6 s
    EXPECT_EQ(go->transform().localScale(), engine::Vector3::One());
}

TEST(PuddingAnimation, EndlessUntilDisabledThenTheScaleIsBack) {
    floe_test::TestEngine t;
    auto go = engine::GameObject::Create("Title");
    go->transform().SetLocalScale(2);
    PuddingAnimation::Do(*go);
    EXPECT_EQ(go->GetComponents<PuddingAnimation>().size(), 1u);
    t.Frames(200);
    float x = go->transform().localScale().x;
    EXPECT_GT(x, 1.01f);  // the x tween runs to 1.02 and back, absolute
    EXPECT_LT(x, 2.f);
    go->SetActive(false);
    EXPECT_EQ(go->transform().localScale(), (engine::Vector3{2, 2, 2}));
    go->SetActive(true);
    t.Frames(100);
    EXPECT_NE(go->transform().localScale().x, 2.f);
}

}  // namespace
