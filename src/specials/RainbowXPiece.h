#pragma once
// The rainbow X: spread by rainbow + X over the X's colour and set off by that combination's chain
// destroy, it hits its own cell and the two nearest cells of each diagonal. It counts no goal.
#include "specials/RainbowSmallPiece.h"

class RainbowXPiece : public RainbowSmallPiece {
  public:
    static constexpr float kStartDelay = 0.15f;
    // Cells of each diagonal it reaches.
    static constexpr int kReach = 2;

    float startDelay() const override { return kStartDelay; }
    void PerformPower(GamePiece* gp) override { PerformXPower(gp); }

    void PerformXPower(GamePiece* gp);

    std::string TypeName() const override { return "RainbowXPiece"; }
};
