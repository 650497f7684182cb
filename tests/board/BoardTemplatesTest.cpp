/*
 * Checks that board templates described in JSON end up as engine templates and that the effects
 * built from them can be played. The tests hand either the shipped settings or a small inline JSON
 * to BoardTemplates, then read the outcome back through the template registry, the object pool and
 * the log. Registry and pool outlive a single test, so the fixture remembers the registered names
 * and takes them out again at the end.
 */
#include "board/BoardTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Block.h"
#include "board/DefaultPanel.h"
#include "engine/core/Templates.h"
#include "modules/pool/LSPool.h"
#include "specials/EffectManager.h"
#include "specials/LineEffect.h"
#include "specials/ParticlePlayer.h"
#include "specials/ScoreEffect.h"
#include "support/Services.h"

namespace {

using Json = nlohmann::ordered_json;

class BoardTemplatesTest : public support::ServicesTest {
  protected:
    // The pool is emptied before the templates go, so no pooled item is left over from a template
    // that is no longer registered.
    ~BoardTemplatesTest() override {
        LSPool::Clear();
        for (const auto& name : registered) engine::Templates::Unregister(name);
    }
    // Names for the destructor to unregister. A test has to store here what Register or
    // RegisterAll returns, or its templates stay for the next test.
    std::vector<std::string> registered;
};

TEST_F(BoardTemplatesTest, TheShippedTemplatesLoadAndEveryEffectPlays) {
    registered = BoardTemplates::RegisterAll();
    for (const char* name :
         {"NormalBlock", "QuartzRed", "QuartzOrange", "DefaultPanel", "LockPanel", "Crash_red",
          "Crash_orange", "Line_blue", "Crash_bomb", "Crash_bombBig", "Crash_bombSmall", "ScoreEffect",
          "RainbowEffect", "ColorChangerEffect", "CrashShadeEffect", "StarDust"})
        EXPECT_TRUE(engine::Templates::Has(name)) << name;
    // A template that fails to load leaves a log line and does not throw, so the empty error list
    // is needed besides the name checks.
    EXPECT_EQ(Log().Messages(engine::LogType::Error), std::vector<std::string>{});

    auto* quartz = LSPool::GetItem<Block>("QuartzRed");
    ASSERT_NE(quartz, nullptr);
    EXPECT_TRUE(quartz->isShinable);
    EXPECT_EQ(quartz->pieceColor.size(), 6u);
    EXPECT_EQ(quartz->pieceColor[0]->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_NE(LSPool::GetItem<DefaultPanel>("DefaultPanel"), nullptr);
    auto* dust = LSPool::GetItem<::ParticlePlayer>("StarDust");
    ASSERT_NE(dust, nullptr);
    EXPECT_GT(dust->PlaySubParticle(), 0);

    auto* manager = engine::GameObject::Create("Effects")->AddComponent<EffectManager>();
    engine::Vector3 at{0, 0, 0};
    for (int c = 0; c < 6; ++c) {
        manager->CrashNormalBlock(at, c, BLOCK_EFFECT_TYPE::PIECE_N_GLOW);
        manager->ShowCrossXLineEffect(at, c);
        manager->ShowBombEffect(at, c, LINE_EFFECT_TYPE::BIG);
    }
    manager->CrashCracker(at, 1);
    manager->ShowRainbowXEffect(at);
    manager->ShowRainbowBeamEffect(at, {2, 0, 0}, 0.5f);
    manager->ShowScoreEffect(50, at, 1);
    for (const char* name : {"CrashIceEffect", "CrashCageEffect", "CrashTireEffect", "CrashMetalEffect",
                             "GrowthSmokeCrashEffect", "ReadyBlockAppear", "BookShelfDustEffect"})
        manager->ShowEffect(at, name, 1);
    // Per colour one crash, four crossed lines and one bomb make 6 * 6 = 36; four single calls and
    // seven named effects bring it to 47.
    EXPECT_EQ(manager->recycleList.size(), 6u * (1 + 4 + 1) + 4 + 7);
    // No assertion: every template was found and had its component.
    EXPECT_EQ(Log().Messages(engine::LogType::Exception), std::vector<std::string>{});
    // Played effects have to take themselves off the list within these frames.
    Frames(200);
    EXPECT_TRUE(manager->recycleList.empty());
}

TEST_F(BoardTemplatesTest, ABrokenTemplateIsLoggedAndTheRestLoad) {
    auto settings = Json::parse(R"({"templates": {
        "GoodPanel": {"sprite": "tile", "components": ["Panel"]},
        "Unknown": {"components": ["NoSuchThing"]},
        "BadScale": {"scale": "big"},
        "BadChild": {"children": [3]}}})");
    registered = BoardTemplates::Register(settings);
    EXPECT_EQ(registered, std::vector<std::string>{"GoodPanel"});
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Error,
                       "BoardTemplates: template \"Unknown\": unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(Log().ContainsSubstring("\"BadScale\": scale must be a number"));
    EXPECT_TRUE(Log().ContainsSubstring("\"BadChild\": a node must be an object"));
    // A "templates" value that is not an object gives an empty list, not an exception.
    EXPECT_TRUE(BoardTemplates::Register(Json::parse(R"({"templates": 5})")).empty());
}

TEST_F(BoardTemplatesTest, ANameAlreadyRegisteredIsLeftAlone) {
    engine::Templates::Register("Crash_red",
                                [](engine::Transform* p) { return engine::GameObject::Create("mine", p); });
    registered = BoardTemplates::Register(Json::parse(R"({"templates": {
        "Crash_{color}": {"forEachColor": true, "components": ["BlockEffect"],
                          "children": [{"name": "effect", "particles": {"color": "{hex}"}}]}}})"));
    // forEachColor makes one template for each of six colours, but Crash_red is taken and is not
    // returned: 6 - 1 = 5.
    EXPECT_EQ(registered.size(), 5u);
    EXPECT_EQ(engine::Templates::Instantiate("Crash_red")->name(), "mine");
    auto green = engine::Templates::Instantiate("Crash_green");
    EXPECT_EQ(green->GetComponentInChildren<engine::ParticleSystem>()->startColor,
              engine::Color::FromHex("49FF01"));
    // Registered by hand and so not in the fixture's list; the destructor would leave it behind.
    engine::Templates::Unregister("Crash_red");
}

}  // namespace
