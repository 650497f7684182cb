// The time bomb's view: the counter text, the warning and pulse below six, the colour root, the
// explosions, and what it lets go when it goes back to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenManager.h"
#include "modules/pool/LSPool.h"
#include "obstacles/TimeBomb.h"
#include "support/BoardFixture.h"

namespace {

class TimeBombViewTest : public support::BoardTest {
  protected:
    TimeBombViewTest() {
        Load("r y g b p o r y g");
        level->defaultFallBackTime = 3;
        bomb = LSPool::GetItem<TimeBomb>("TimeBombBlock", &GM().transform());
    }
    bool Pulsing() { return engine::TweenManager::IsTweening(bomb->TweenDangerId()); }
    float Scale(engine::Transform* t) { return t->localScale().x; }

    TimeBomb* bomb = nullptr;
};

// One bomb counting down: the text follows, the warning comes on below six and stays on, each
// value below six pulses, and a negative one is reported and shown.
struct Step {
    int value;
    bool warning;
    bool asserted;
};

TEST_F(TimeBombViewTest, TheCounterShowsWarnsBelowSixAndReportsANegativeValue) {
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->timeText, nullptr);
    ASSERT_NE(bomb->animator, nullptr);
    EXPECT_EQ(bomb->FallBackTime(), TimeBomb::kInitialFallBackTime);
    const std::vector<Step> steps = {{9, false, false}, {6, false, false}, {5, true, false},
                                     {4, true, false},  {0, true, false},  {-1, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        bomb->FallBackTime(s.value);
        EXPECT_EQ(bomb->timeText->text, std::to_string(s.value));
        EXPECT_EQ(bomb->isWarning, s.warning);
        EXPECT_EQ(bomb->animator->currentState(), s.warning ? "alert" : "idle");
        if (s.warning && s.value < 5) {
            EXPECT_GT(bomb->animator->stateTime(), 0) << "alert plays on, not again";
        }
        EXPECT_EQ(Pulsing(), s.warning);
        EXPECT_EQ(Log().ContainsSubstring("Timebomb.FallBackTime_:_-1_levelNumber_:_"), s.asserted);
        Frames(10);
    }
    EXPECT_TRUE(Log().ContainsSubstring("defaultFallBackTime_:_3"));
    EXPECT_EQ(bomb->FallBackTime(), -1) << "stored all the same";
}

TEST_F(TimeBombViewTest, ThePulseSwellsRootAndRingAndGivingTheViewBackEndsItAndTheWarning) {
    bomb->SetColor(2);
    ASSERT_EQ(bomb->ChildCount(), 6);
    ASSERT_EQ(bomb->pieceColor.size(), 6u) << "the ring is not a colour";
    ASSERT_EQ(bomb->root, &bomb->pieceColor[2]->gameObject());
    ASSERT_NE(bomb->commonRoot, nullptr);
    const int enabled = TimeBomb::TotalCount;
    bomb->FallBackTime(4);
    Frames(30);  // 0.5 s: at the top of the swell
    EXPECT_NEAR(Scale(&bomb->root->transform()), TimeBomb::kDangerScale, 0.02f);
    EXPECT_NEAR(Scale(bomb->commonRoot), TimeBomb::kDangerScale, 0.02f);
    Frames(15);
    bomb->root->transform().SetLocalPosition({0.1f, 0, 0});
    LSPool::Abandon(&bomb->gameObject());
    EXPECT_EQ(TimeBomb::TotalCount, enabled - 1);
    EXPECT_FALSE(bomb->isWarning);
    EXPECT_FALSE(Pulsing());
    EXPECT_EQ(Scale(&bomb->root->transform()), 1);
    EXPECT_EQ(Scale(bomb->commonRoot), 1);
    EXPECT_EQ(bomb->root->transform().localPosition().x, 0);
    // Handed out again: the marks are cleared, the count is the piece layer's to set.
    bomb->IsMarkedForDestroy = true;
    Frames(2);
    TimeBomb* again = LSPool::GetItem<TimeBomb>("TimeBombBlock", &GM().transform());
    ASSERT_EQ(again, bomb);
    EXPECT_EQ(TimeBomb::TotalCount, enabled);
    EXPECT_FALSE(again->IsMarkedForDestroy);
    EXPECT_FALSE(again->isWarning);
    EXPECT_EQ(again->FallBackTime(), 4);
    again->SetColor(9);
    EXPECT_EQ(again->root, nullptr);
}

TEST_F(TimeBombViewTest, ExplosionsPlayTheirParticlesInFrontOfTheBombWithTheirSound) {
    bomb->transform().SetPosition({1, 2, 3});
    Engine().System<engine::AudioSystem>().ClearRecord();
    bomb->LargeExplosion();
    bomb->SmallExplosion();
    for (const char* name : {TimeBomb::kLargeExplosion, TimeBomb::kSmallExplosion}) {
        std::vector<engine::GameObject*> used = LSPool::GetUsingItems(name);
        ASSERT_EQ(used.size(), 1u) << name;
        const engine::Vector3 at = used[0]->transform().position();
        EXPECT_EQ(at.x, 1);
        EXPECT_EQ(at.y, 2);
        EXPECT_EQ(at.z, 2);
    }
    const std::vector<std::string> played = Engine().System<engine::AudioSystem>().PlayedClips();
    EXPECT_EQ(std::count(played.begin(), played.end(), "timebomb_explode"), 2);
}

}  // namespace
