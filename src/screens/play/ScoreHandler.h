#pragma once
// The score on the play overlay: its text, the bar filling towards the three-star score and the
// three star markers along the bar, lit as stars are reached.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Data {
struct Level;
}

class ScoreHandler : public engine::Component {
  public:
    static constexpr float kMarkerY = 40;
    static constexpr float kFillTime = 0.1f;

    engine::Ref<engine::GameObject> imageProgress;       // a filled image
    std::vector<engine::Ref<engine::GameObject>> stars;  // animators with states "off" and "on"
    engine::Ref<engine::GameObject> scoreText;

    void OnEnable() override;
    void OnDisable() override;

    void OnGameReady();
    void OnChangeScore(int64_t score);
    void OnAchieveStar(int achieveIndex);
    engine::Vector3 GetTextPos() const;

    // Where marker i stands along the bar (0..1) and how full a score makes the bar, for a level's
    // star scores. Without three star scores, or with a three-star score of 0 or less, the markers
    // stand at the end and the bar is full once the score is above 0.
    static float MarkerFactor(const Data::Level* level, size_t i);
    static float FillOf(const Data::Level* level, int64_t score);

    std::string TypeName() const override { return "ScoreHandler"; }

  private:
    engine::Subscription readySubscription;
    engine::Subscription scoreSubscription;
    engine::Subscription starSubscription;
};
