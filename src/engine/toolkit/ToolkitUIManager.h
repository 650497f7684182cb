#pragma once
// The toolkit's UI manager: raises OnInputUpdate once per frame, in its Update, for the code that
// reads touches itself, and holds the touch thresholds, worked out when it wakes by the source the
// game installs (world lengths of millimetres on the main camera).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class ToolkitUIManager : public Component {
  public:
    struct Thresholds {
        float buttonExpandThreshold = 0;  // world length
        float scrollBeginThreshold = 0;   // world length
        float pixelToMillimeter = 0;
    };

    // The first active manager; none without one.
    static ToolkitUIManager* Instance();

    Event<> OnInputUpdate;

    const Thresholds& thresholds() const { return thresholds_; }
    // Works the thresholds out again from the installed source (none: all 0).
    void RefreshThresholds();

    using ThresholdSource = std::function<Thresholds()>;
    static void SetThresholdSource(ThresholdSource source);

    void Awake() override { RefreshThresholds(); }
    void Update() override { OnInputUpdate.Raise(); }

  private:
    Thresholds thresholds_;
};

}  // namespace engine
