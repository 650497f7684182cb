#pragma once
// The lamp's view. The hit that lights the last lamp waits a second, long enough for every lamp's
// break to show before they all turn into floor.
#include <string>

#include "board/Panel.h"

class Lamp : public Panel {
  public:
    static constexpr float kAllLitWait = 1.f;
    static constexpr float kWait = 0.01f;

    void Init() override;
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;
    std::string TypeName() const override { return "Lamp"; }
};
