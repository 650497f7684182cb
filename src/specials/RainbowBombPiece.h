#pragma once
// The rainbow bomb: spread by rainbow + bomb over the bomb's colour and set off by that
// combination's chain destroy, it hits its four neighbours and counts the bomb goal.
#include "specials/RainbowSmallPiece.h"

class RainbowBombPiece : public RainbowSmallPiece {
  public:
    static constexpr float kStartDelay = 0.33f;

    float startDelay() const override { return kStartDelay; }
    void PerformPower(GamePiece* gp) override;

    // The cells at Manhattan distance `radius` from bd, all hit after startDelay; bd is not.
    void PerformBombPower(Board* bd, int radius);

    std::string TypeName() const override { return "RainbowBombPiece"; }
};
