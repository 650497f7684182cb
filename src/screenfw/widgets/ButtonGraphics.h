#pragma once
// A UI button that tints every graphic under its target graphic (the target included), not only
// the target: each state's colour is cross-faded onto all of them, in unscaled time, alpha
// included.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class ButtonGraphics : public engine::Button {
  public:
    // Collected on first use and kept.
    const std::vector<engine::Ref<engine::Graphic>>& Graphics();
    void StartColorTweenRecursive(engine::Color color, bool instant);

  protected:
    void DoStateTransition(SelectionState state, bool instant) override;

  private:
    std::vector<engine::Ref<engine::Graphic>> graphics_;
    bool collected_ = false;
};
