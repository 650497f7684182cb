/*
 * Checks the score bar with its three star markers, and the star sounds. Ready stores the star
 * scores in the level and fires the game-ready event, on which the handler places the markers and
 * empties the bar; score events then change the text at once and the fill over a few frames. The
 * third star score is the full length of the bar, so markers and fill share one scale. Stars are
 * lit through OnAchieveStar, apart from the score events.
 */
#include "screens/play/ScoreHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/play/StarHandler.h"
#include "support/BoardFixture.h"

namespace {

class ScoreHandlerTest : public support::BoardTest {
  protected:
    // Builds the bar, the text and the three stars by hand. The stars are children of the bar, so
    // the local positions that MarkersX returns are measured from the bar.
    ScoreHandlerTest() {
        Load("r . . . . . . . .");
        object = engine::GameObject::Create("Score");
        score = object->AddComponent<ScoreHandler>();
        auto bar = engine::GameObject::Create("Bar", object.get());
        image = bar->AddComponent<engine::Image>();
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "bar";
        sprite->width = 405;  // a span of 400 from -202.5
        sprite->height = 20;
        image->SetSprite(sprite);
        score->imageProgress = bar;
        auto text = engine::GameObject::Create("Text", object.get());
        text->AddComponent<engine::Text>();
        score->scoreText = text;
        for (int i = 0; i < 3; ++i) {
            auto star = engine::GameObject::Create("Star" + std::to_string(i), bar.get());
            star->AddComponent<engine::Animator>()->SetController("StarMarker");
            score->stars.push_back(star);
        }
    }
    std::vector<float> MarkersX() {
        std::vector<float> xs;
        for (auto& star : score->stars) xs.push_back(star->transform().localPosition().x);
        return xs;
    }
    std::vector<std::string> States() {
        std::vector<std::string> out;
        for (auto& star : score->stars) out.push_back(star->GetComponent<engine::Animator>()->currentState());
        return out;
    }
    // The scores must be in the level before the event fires, because the handler reads them when
    // it receives it.
    void Ready(std::vector<int> stars) {
        level->scoreToReach = std::move(stars);
        SLFRelay::FireOnGameReady();
    }

    engine::Ref<engine::GameObject> object;
    ScoreHandler* score;
    engine::Image* image;
};

TEST_F(ScoreHandlerTest, MarkersStandAtTheirShareOfTheThreeStarScore) {
    Ready({1000, 2000, 4000});
    // Each marker is at -202.5 + share * 400. For 1000 of 4000 that is -202.5 + 100 = -102.5, and
    // for the full score -202.5 + 400 = 197.5.
    EXPECT_EQ(MarkersX(), (std::vector<float>{-102.5f, -2.5f, 197.5f}));  // a quarter, half, the end
    EXPECT_EQ(score->stars[0]->transform().localPosition().y, ScoreHandler::kMarkerY);
    EXPECT_EQ(States(), (std::vector<std::string>{"off", "off", "off"}));
    EXPECT_EQ(image->fillAmount, 0);
    EXPECT_EQ(score->scoreText->GetComponent<engine::Text>()->text, "0");
}

TEST_F(ScoreHandlerTest, TheBarFillsTowardsTheThreeStarScoreAndStaysFull) {
    Ready({1000, 2000, 4000});
    // The fill is the score divided by the third star score: 1000 / 4000 = 0.25. A score of 9000
    // would give 2.25, but the fill is held at 1.
    const std::pair<int64_t, float> steps[] = {{1000, 0.25f}, {2000, 0.5f}, {9000, 1.f}};
    for (const auto& [value, fill] : steps) {
        SLFRelay::FireOnChangeScore(value);
        EXPECT_EQ(score->scoreText->GetComponent<engine::Text>()->text, std::to_string(value));
        // The fill is animated, so it is read after seven frames, when it has arrived. The text
        // needs no wait.
        Frames(7);
        EXPECT_FLOAT_EQ(image->fillAmount, fill) << value;
    }
    // A change while the fill moves completes the running fill first.
    SLFRelay::FireOnChangeScore(1000);
    Frames(7);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(ScoreHandlerTest, StarScoresThatCannotPlaceMarkersPutThemAtTheEnd) {
    // None of these has a usable third score: the lists are too short, or the third entry is zero
    // or negative.
    const std::vector<std::vector<int>> broken = {{}, {500}, {100, 200}, {100, 200, 0}, {100, 200, -5}};
    for (const auto& stars : broken) {
        Ready(stars);
        EXPECT_EQ(MarkersX(), (std::vector<float>{197.5f, 197.5f, 197.5f}));
        // Without a full score to divide by, a score of 0 leaves the bar empty and any of 10 fills
        // it. Neither may end as the NaN that 0 / 0 would give.
        SLFRelay::FireOnChangeScore(0);
        Frames(7);
        EXPECT_EQ(image->fillAmount, 0.f);
        SLFRelay::FireOnChangeScore(10);
        Frames(7);
        EXPECT_EQ(image->fillAmount, 1.f);
        EXPECT_FALSE(std::isnan(image->fillAmount));
    }
    // Here the scores are absent altogether, which must give the same result as an empty list.
    level->scoreToReach.reset();
    SLFRelay::FireOnGameReady();
    EXPECT_EQ(MarkersX(), (std::vector<float>{197.5f, 197.5f, 197.5f}));
}

TEST_F(ScoreHandlerTest, StarsLightOneByOne) {
    Ready({1000, 2000, 4000});
    // The argument is the number of stars earned, not an index: 0 lights nothing and 1 lights
    // stars[0].
    score->OnAchieveStar(0);
    EXPECT_EQ(States(), (std::vector<std::string>{"off", "off", "off"}));
    score->OnAchieveStar(1);
    Frames(3);
    // Three frames have moved the first star's animation on from zero, so a restart caused by the
    // second star would show as a changed time.
    const float firstTime = score->stars[0]->GetComponent<engine::Animator>()->stateTime();
    score->OnAchieveStar(2);  // only the second one starts; the first plays on
    EXPECT_EQ(States(), (std::vector<std::string>{"on", "on", "off"}));
    EXPECT_FLOAT_EQ(score->stars[0]->GetComponent<engine::Animator>()->stateTime(), firstTime);
    EXPECT_EQ(score->stars[1]->GetComponent<engine::Animator>()->stateTime(), 0.f);
}

TEST_F(ScoreHandlerTest, StarHandlerSoundsEachStarAndReportsTheEnd) {
    StarHandler* stars = object->AddComponent<StarHandler>();
    // Star numbers start at 1, matching the clip names star_get01 to star_get03.
    for (int i = 1; i <= 3; ++i) stars->PlayStarSound(i);
    std::vector<std::string> clips;
    for (auto& e : Engine().System<engine::AudioSystem>().record())
        if (e.kind == engine::AudioEvent::Kind::Play) clips.push_back(e.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"star_get01", "star_get02", "star_get03"}));
    stars->OnAnimationFinished();  // nobody listening
    int finished = 0;
    // OnFinish is static and the lambda refers to the local counter, so it is cleared before the
    // test returns; a later call would otherwise write to a variable that is gone.
    StarHandler::OnFinish = [&finished] { ++finished; };
    stars->OnAnimationFinished();
    StarHandler::OnFinish = nullptr;
    EXPECT_EQ(finished, 1);
}

}  // namespace
