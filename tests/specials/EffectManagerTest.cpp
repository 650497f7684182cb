/*
 * Drives EffectManager with small templates built in code, so the effects it shows come out of
 * LSPool and can be counted there. A test asks the manager or the pool for an effect, steps frames
 * at 60 a second, then looks at the pool's in-use items, the manager's recycleList or the effect's
 * own parts. The fixture registers the templates before it creates the manager, and empties the
 * pool before it takes the templates away again.
 */
#include "specials/EffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticlePlayer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenManager.h"
#include "modules/pool/LSPool.h"
#include "specials/LineEffect.h"
#include "specials/ParticlePlayer.h"
#include "specials/ScoreEffect.h"
#include "specials/ShadeEffect.h"
#include "support/Services.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// An effect template: the component T and particle systems on the named children.
template <typename T>
void RegisterEffect(const std::string& name, std::vector<std::string> systems = {"effect"}) {
    // Name and systems are captured by value because the factory runs long after this call has
    // returned; references would dangle.
    engine::Templates::Register(name, [name, systems](engine::Transform* parent) {
        auto o = GameObject::Create(name, parent);
        // The named children are made before T is added, so T can already find them while it is
        // being added.
        for (const auto& child : systems) GameObject::Create(child, o.get())->AddComponent<ParticleSystem>();
        o->AddComponent<T>();
        return o;
    });
}

class EffectManagerTest : public support::ServicesTest {
  protected:
    EffectManagerTest() {
        RegisterEffect<BlockEffect>("Crash_red", {"effect", "glow"});
        RegisterEffect<BombEffect>("Crash_bomb");
        RegisterEffect<BombEffect>("Crash_bombBig");
        RegisterEffect<BombEffect>("Crash_bombSmall");
        RegisterEffect<DefaultEffect>("RainbowEffect");
        engine::Templates::Register("Line_blue", [](engine::Transform* parent) {
            auto o = GameObject::Create("Line_blue", parent);
            GameObject::Create("effect", o.get())->AddComponent<ParticleSystem>();
            GameObject::Create("up", o.get());
            GameObject::Create("down", o.get());
            o->AddComponent<engine::Animator>();
            o->AddComponent<LineEffect>();
            return o;
        });
        engine::Templates::Register("CrashShadeEffect", [](engine::Transform* parent) {
            auto o = GameObject::Create("CrashShadeEffect", parent);
            GameObject::Create("effect", o.get())->AddComponent<ParticleSystem>();
            auto* shade = o->AddComponent<ShadeEffect>();
            // Three stages of one frame each, named by index, so a test can read from the frame's
            // name which stage was picked.
            shade->datas = {{{"crack_0"}}, {{"crack_1"}}, {{"crack_2"}}};
            return o;
        });
        engine::Templates::Register("ScoreEffect", [](engine::Transform* parent) {
            auto o = GameObject::Create("ScoreEffect", parent);
            GameObject::Create("text", o.get())->AddComponent<engine::TextMesh>();
            o->AddComponent<ScoreEffect>();
            return o;
        });
        engine::Templates::Register("StarDust", [](engine::Transform* parent) {
            auto o = GameObject::Create("StarDust", parent);
            // Both systems emit for 1 s, but their particles live 0.5 s and 2 s. The longer one
            // sets the whole length: 1 + 2 = 3 s.
            for (float life : {0.5f, 2.f}) {
                auto* s = GameObject::Create("ps", o.get())->AddComponent<ParticleSystem>();
                s->duration = 1;
                s->startLifetime = life;
            }
            o->AddComponent<::ParticlePlayer>();
            return o;
        });
        manager = GameObject::Create("EffectManager")->AddComponent<EffectManager>();
        ParticleSystem::ClearPlayedRecord();
    }
    ~EffectManagerTest() override {
        // The pool is emptied while its templates are still registered. Registration outlives the
        // fixture, so a template added in the constructor must be named in this list too.
        LSPool::Clear();
        for (const char* n : {"Crash_red", "Crash_bomb", "Crash_bombBig", "Crash_bombSmall", "RainbowEffect",
                              "Line_blue", "CrashShadeEffect", "ScoreEffect", "StarDust"})
            engine::Templates::Unregister(n);
    }
    // Counts the items handed out under this name and not yet given back.
    size_t InUse(const char* name) { return LSPool::GetUsingItems(name).size(); }
    // Frames at 60 a second.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, EffectsGoBackToThePoolAfterTheirTime) {
    manager->CrashNormalBlock({1, 2, 0}, 0, BLOCK_EFFECT_TYPE::PIECE);
    manager->ShowScoreEffect(120, {0, 0, 0}, 2);
    auto crash = LSPool::GetUsingItems("Crash_red");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0]->transform().parent(), &manager->transform());
    EXPECT_EQ(crash[0]->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(manager->recycleList.size(), 2u);

    // 0.9 s is 54 frames and the next 0.2 s makes 66, so the return has to fall between 0.9 and
    // 1.1 s after the effect was shown.
    Seconds(0.9f);
    EXPECT_EQ(InUse("Crash_red"), 1u);
    Seconds(0.2f);
    EXPECT_EQ(InUse("Crash_red"), 0u);
    EXPECT_EQ(InUse("ScoreEffect"), 0u);
    EXPECT_TRUE(manager->recycleList.empty());
}

TEST_F(EffectManagerTest, RecycleAllReturnsAtOnceAndALaterTimedReturnLeavesTheNewUserAlone) {
    manager->ShowRainbowEffect({0, 0, 0}, 1);
    GameObject* first = LSPool::GetUsingItems("RainbowEffect").at(0);
    manager->RecycleAll();
    EXPECT_TRUE(manager->recycleList.empty());
    EXPECT_FALSE(first->activeSelf());  // given back at once

    Frames(2);  // reusable from the next pool pass
    GameObject* again = LSPool::GetItem("RainbowEffect");
    // The pool reuses the object, so its pointer cannot tell the old use from the new one. If the
    // first timed return still acted on it, the new user would lose the effect halfway through.
    ASSERT_EQ(again, first);  // the same object, handed out again
    Seconds(1.5f);            // the first timed return comes due here
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(InUse("RainbowEffect"), 1u);
}

TEST_F(EffectManagerTest, AMissingTemplateIsSkippedWithAnAssertion) {
    // The fixture registers no template for colour 6 or colour -1, so neither call may leave an
    // entry in recycleList.
    manager->CrashNormalBlock({0, 0, 0}, 6, BLOCK_EFFECT_TYPE::PIECE);  // "Crash_6"
    manager->ShowHorizontalLineEffect({0, 0, 0}, -1, false);            // "Line_-1"
    EXPECT_TRUE(manager->recycleList.empty());
    EXPECT_TRUE(Log().ContainsSubstring("Crash_6"));
    // Runs past the usual return time, to show that no timed return is left to trip over the
    // effect that never existed.
    Seconds(1.2f);
}

TEST_F(EffectManagerTest, NamesFollowTheColour) {
    EXPECT_EQ(EffectManager::CrashName(0), "Crash_red");
    EXPECT_EQ(EffectManager::CrashName(5), "Crash_orange");
    EXPECT_EQ(EffectManager::CrashName(6), "Crash_6");
    EXPECT_EQ(EffectManager::LineName(3), "Line_blue");
}

TEST_F(EffectManagerTest, BombTemplateByType) {
    struct Case {
        LINE_EFFECT_TYPE type;
        const char* name;
    } cases[] = {{LINE_EFFECT_TYPE::NORMAL, "Crash_bomb"},
                 {LINE_EFFECT_TYPE::BIG, "Crash_bombBig"},
                 {LINE_EFFECT_TYPE::SMALL, "Crash_bombSmall"}};
    // Nothing is recycled between the cases; each count is still 1 because each type draws on a
    // template of its own.
    for (const auto& c : cases) {
        manager->ShowBombEffect({0, 0, 0}, 3, c.type);
        EXPECT_EQ(InUse(c.name), 1u) << c.name;
    }
}

TEST_F(EffectManagerTest, BlockEffectShowsItsParts) {
    struct Case {
        BLOCK_EFFECT_TYPE type;
        bool piece, glow;
    } cases[] = {{BLOCK_EFFECT_TYPE::PIECE, true, false},
                 {BLOCK_EFFECT_TYPE::GLOW, false, true},
                 {BLOCK_EFFECT_TYPE::PIECE_N_GLOW, true, true}};
    for (const auto& c : cases) {
        manager->CrashNormalBlock({0, 0, 0}, 0, c.type);
        auto* e = LSPool::GetUsingItems<BlockEffect>("Crash_red").back();
        EXPECT_EQ(e->effect->gameObject().activeSelf(), c.piece);
        EXPECT_EQ(e->effect2->gameObject().activeSelf(), c.glow);
        // Gives the object back and waits until it can be reused, so the next case may get it with
        // the parts as this one left them. GLOW after PIECE then has to switch one part off and
        // the other on.
        manager->RecycleAll();
        Frames(2);
    }
}

TEST_F(EffectManagerTest, CrackStageByLayersLeft) {
    // The expected stage fits layers + 1, held at the last index: -1 gives 0, 0 gives 1, and 2
    // would give 3 but stays at 2.
    struct Case {
        int layers;
        const char* frame;
    } cases[] = {{2, "crack_2"}, {0, "crack_1"}, {-1, "crack_0"}};
    for (const auto& c : cases) {
        manager->CrashCracker({0, 0, 0}, c.layers);
        auto* e = LSPool::GetUsingItems<ShadeEffect>("CrashShadeEffect").back();
        // These two stop the test before the name is read through an empty list or a null frame.
        ASSERT_EQ(e->effect->frames.size(), 1u);
        ASSERT_NE(e->effect->frames[0], nullptr);
        EXPECT_EQ(e->effect->frames[0]->name, c.frame) << c.layers;
        manager->RecycleAll();
        Frames(2);
    }
}

TEST_F(EffectManagerTest, ScoreColourIsWhiteForNoColour) {
    // Taken straight from the pool, so the manager does not track it and the fixture's
    // LSPool::Clear has to clean it up.
    ScoreEffect* e = LSPool::GetItem<ScoreEffect>("ScoreEffect");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ColorOf(0), engine::Color::FromHex("FF7372"));
    EXPECT_EQ(e->ColorOf(5), engine::Color::FromHex("FF9E04"));
    EXPECT_EQ(e->ColorOf(-1), engine::Color::white);
    EXPECT_EQ(e->ColorOf(6), engine::Color::white);
    // The last argument is the colour; 6 lies just past the last named one, 5, and so gives white
    // text.
    e->ShowEffect(40, 1, 6);
    EXPECT_EQ(e->comment->text, "40");
    EXPECT_EQ(e->comment->color(), engine::Color::white);
}

TEST_F(EffectManagerTest, FlyingScoreCompletesOnceAndGoesBack) {
    int done = 0;
    manager->ShowScoreEffect(300, {0, 0, 0}, {2, 3, 0}, 1, [&] { ++done; });
    // 42 frames pass without the callback and 54 bring it, so the flight lands between 0.7 and 0.9
    // s, and by then the item is back in the pool as well.
    Seconds(0.7f);
    EXPECT_EQ(done, 0);
    Seconds(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(InUse("ScoreEffect"), 0u);

    // A flight cut short still delivers its score, once.
    Frames(2);
    manager->ShowScoreEffect(10, {0, 0, 0}, {2, 3, 0}, 1, [&] { ++done; });
    // No frame runs between the kill and the check, so the callback has to fire from within
    // KillAll itself. The second that follows shows it does not fire again.
    engine::TweenManager::KillAll();
    EXPECT_EQ(done, 2);
    Seconds(1);
    EXPECT_EQ(done, 2);
}

TEST_F(EffectManagerTest, BigLinePlaysOnlyItsAnimator) {
    manager->ShowVerticalLineEffect({0, 0, 0}, 3, true);
    manager->ShowHorizontalLineEffect({0, 0, 0}, 3, false);
    // The checks rely on the list keeping the order of the calls: lines[0] is the big vertical
    // beam, lines[1] the small horizontal one, which is the same template turned by -90 degrees.
    auto lines = LSPool::GetUsingItems<LineEffect>("Line_blue");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->transform().parent(), nullptr);  // line beams sit at the top of the scene
    EXPECT_EQ(lines[0]->up->transform().localPosition(), (engine::Vector3{0, 0.016f, -0.5f}));
    EXPECT_FLOAT_EQ(lines[1]->transform().localEulerAngles().z, -90);
    EXPECT_FALSE(lines[0]->effect->isEmitting());
    EXPECT_TRUE(lines[1]->effect->isEmitting());
}

TEST_F(EffectManagerTest, ParticlePlayerAnswersItsLengthAndGivesItselfBack) {
    auto* player = LSPool::GetItem<::ParticlePlayer>("StarDust");
    ASSERT_NE(player, nullptr);
    // Play answers 3, the length of the longer system. No manager takes part: the item is still
    // out after 174 frames and has returned itself by 186.
    EXPECT_FLOAT_EQ(player->Play(), 3);
    EXPECT_EQ(player->particleSystems[0]->sortingLayerName, "Particle");
    Seconds(2.9f);
    EXPECT_EQ(InUse("StarDust"), 1u);
    Seconds(0.2f);
    EXPECT_EQ(InUse("StarDust"), 0u);
}

}  // namespace
