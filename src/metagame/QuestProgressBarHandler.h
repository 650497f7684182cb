#pragma once
// The anniversary track's progress bar: the cleared levels of the next milestone, or the end of
// the track.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class QuestProgressBarHandler : public engine::Component {
  public:
    static constexpr int kMilestoneCount = 10;

    engine::Ref<engine::Text> clearLevelText;
    // The bar's value 0..1 is the filled image's amount; `fill` takes completeColor at the end.
    engine::Ref<engine::Image> progressSlider;
    engine::Ref<engine::Image> fill;
    engine::Color completeColor = engine::Color::green;

    // True when the next milestone's level count is reached or every milestone is claimed.
    bool UpdateProgressBar();
    float SliderValue() const;

    std::string TypeName() const override { return "QuestProgressBarHandler"; }
};
