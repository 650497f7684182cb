#pragma once
// The snowman panel's view: grows in from a quarter of its size, and puffs when hit.
#include <functional>
#include <string>

#include "board/Panel.h"

class SnowMan : public Panel {
  public:
    static constexpr int kSortingOrder = 3;
    static constexpr float kGrowTime = 0.5f;
    static constexpr float kHitWait = 0.15f;

    void Init() override;
    void UpdatePanelAnimation(std::function<void()> onComplete) override;
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;

    std::string TypeName() const override { return "SnowMan"; }
};
