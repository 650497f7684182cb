/*
 * Runs particle systems on a fixed clock and checks when they emit, die, stop and draw.
 * ParticlePlayer starts groups of systems and answers how long they take, while ParticleSystem
 * does the emission and keeps a static record of each start. Playing only marks the start; the
 * frames run afterwards move the particles on, with the first frame being age 0. The expected
 * counts depend on that offset.
 */
#include "engine/render/ParticlePlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::ParticlePlayer;
using engine::ParticleSystem;
using engine::Ref;

namespace {

// Frames of 1/8 s, so emission times are exact.
struct ParticleFixture : ::testing::Test {
    floe_test::TestEngine t;
    ParticleFixture() { t.engine.SetFixedStep(0.125); }

    ParticleSystem* System(const std::string& name, float duration, float lifetime,
                           GameObject* parent = nullptr) {
        auto* s = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        s->duration = duration;
        s->startLifetime = lifetime;
        return s;
    }
};

TEST_F(ParticleFixture, PlayAnswersTheLongestDurationPlusLifetimeAndRecordsEachSystem) {
    auto effect = GameObject::Create("StarDust");
    ParticleSystem* a = System("a", 1, 0.5f, effect.get());
    ParticleSystem* b = System("b", 1, 2, effect.get());
    ParticleSystem* sub = System("sub", 0.5f, 0.25f, effect.get());
    auto* player = effect->AddComponent<ParticlePlayer>();
    player->SetSystems({a, b}, {sub});
    t.Frames(2);
    // The answer is the largest sum, not the sum of the largest parts or a total: a gives 1 + 0.5,
    // b gives 1 + 2, so 3. The sub systems are a separate group with their own answer, 0.5 + 0.25.
    EXPECT_FLOAT_EQ(player->Play(), 3);
    EXPECT_FLOAT_EQ(player->PlaySubParticle(), 0.75f);
    EXPECT_FLOAT_EQ(ParticlePlayer::PlayAll({}), 0);
    const auto& played = ParticleSystem::PlayedRecord();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].object, "a");
    EXPECT_EQ(played[1].object, "b");
    EXPECT_EQ(played[2].object, "sub");
    // Two frames of 0.125 s ran before the start, hence frame 2 and time 0.25.
    EXPECT_EQ(played[1].frame, 2);
    EXPECT_DOUBLE_EQ(played[1].time, 0.25);
    EXPECT_FLOAT_EQ(played[1].startLifetime, 2);
    // Three seconds are 24 frames, at ages 0 to 2.875, so b still plays; the single frame after
    // that reaches age 3 and ends it.
    t.engine.RunFor(3);  // played between frames: its first step, at time 0, was the next frame's
    EXPECT_TRUE(b->isPlaying());
    t.Frames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(ParticleFixture, ParticlesLeaveEvenlyOverTheDurationAndDieAtTheirLifetime) {
    ParticleSystem* s = System("burst", 1, 0.5f);
    s->particlesPerCycle = 4;  // at 0, 0.25, 0.5 and 0.75 s
    s->Play();
    std::vector<int> counts;
    std::vector<bool> emitting;
    for (int f = 0; f < 12; ++f) {
        t.Frames(1);
        counts.push_back(s->particleCount());
        emitting.push_back(s->isEmitting());
    }
    // Entry f is the state at age f / 8. At 0.5 s the first particle dies just as the third
    // leaves, so the count stays 2. The last leaves at 0.75 s, and from 1 s on it is the only one
    // left. Emission ends at 1 s, before the particles are gone.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(emitting, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false,
                                           false, false}));
    EXPECT_FALSE(s->isPlaying());  // the last one died at 1.25 s
}

TEST_F(ParticleFixture, LoopsEmitUntilStoppedAndStopCanClear) {
    ParticleSystem* s = System("smoke", 0.5f, 1);
    s->loop = true;
    s->particlesPerCycle = 2;
    s->Play();
    t.engine.RunFor(5);
    EXPECT_TRUE(s->isEmitting());
    EXPECT_EQ(s->particleCount(), 4);  // a second of particles, four a second
    // A plain stop only ends the emission; particles still alive keep the system playing. Passing
    // true removes them too, so it ends without another frame.
    s->Stop();
    t.Frames(1);
    EXPECT_TRUE(s->isPlaying());
    s->Stop(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ParticleFixture, InactiveSystemsNeitherPlayNorKeepParticles) {
    ParticleSystem* s = System("pooled", 1, 1);
    s->gameObject().SetActive(false);
    // Playing on an inactive object is ignored altogether, and leaves no entry in the record
    // either.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(ParticleSystem::PlayedRecord().empty());
    s->gameObject().SetActive(true);
    s->Play();
    t.Frames(3);
    s->gameObject().SetActive(false);  // given back to the pool
    // Activating again does not resume: the deactivation ended the run and dropped its particles,
    // so a reused object starts empty.
    s->gameObject().SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(ParticleFixture, ParticlesAreDrawnOnTheParticleLayerScaledFadingAndThroughTheirFrames) {
    auto effect = GameObject::Create("fx");
    effect->transform().SetLocalScale(2);
    ParticleSystem* s = System("spark", 1, 1, effect.get());
    s->particlesPerCycle = 1;
    s->startSize = 0.5f;
    // With no speed the single particle stays put, so the bounds checked at the end are exactly
    // its own size.
    s->startSpeed = 0;
    s->startColor = {1, 0.5f, 0, 1};
    s->SetFrames({"spark_a", "spark_b"});
    s->sortingLayerName = "Default";
    auto* player = effect->AddComponent<ParticlePlayer>();  // finds the system, puts it on "Particle"
    ASSERT_EQ(player->particleSystems.size(), 1u);
    EXPECT_EQ(s->sortingLayerName, "Particle");

    s->Play();
    t.Frames(1 + 2);  // age 0.25
    auto list = t.engine.System<engine::RenderSystem>().Collect();
    const engine::DrawItem* item = list.Find("spark");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sortingLayerName, "Particle");
    EXPECT_EQ(item->texture, "spark_a");
    // Alpha falls linearly over the one second of life: 1 - 0.25 = 0.75. The other channels keep
    // their start value.
    EXPECT_FLOAT_EQ(item->color.a, 0.75f);
    EXPECT_FLOAT_EQ(item->color.g, 0.5f);
    EXPECT_FLOAT_EQ(item->quad[2].x - item->quad[0].x, 1);  // 0.5 at scale 2
    // Two frames share the lifetime evenly, so the picture changes at half of it.
    t.Frames(2);                                            // age 0.5: the second frame
    list = t.engine.System<engine::RenderSystem>().Collect();
    ASSERT_NE(list.Find("spark"), nullptr);
    EXPECT_EQ(list.Find("spark")->texture, "spark_b");
    EXPECT_EQ(s->bounds().size.x, 1);
}

TEST_F(ParticleFixture, TheSameSeedFliesTheSameWay) {
    auto run = [&](uint32_t seed) {
        ParticleSystem* s = System("s", 1, 1);
        s->seed = seed;
        s->Play();
        t.Frames(4);
        // The bounds after four frames stand for the flight paths. They are copied before the
        // object is destroyed.
        engine::Bounds b = s->bounds();
        GameObject::Destroy(&s->gameObject());
        t.Frames(1);
        return b;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
