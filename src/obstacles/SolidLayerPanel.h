#pragma once
// A floor of layers that holds no piece and is worn away one layer per hit, splash hits from a
// neighbouring run included; the last layer leaves a basic floor. Snow and snowmen answer alike.
#include "board/PanelDefinition.h"

class SolidLayerPanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return true; }
    bool IsFallable(BoardPanel*) override { return false; }
    bool IsFillable(BoardPanel*) override { return false; }
    bool IsMatchable(BoardPanel*) override { return false; }
    bool IsStealable(BoardPanel*) override { return false; }
    bool IsSwitchable(BoardPanel*) override { return false; }
    bool IsDestroyable(BoardPanel*) override { return true; }
    bool IsSplashHitable(BoardPanel*) override { return true; }
    bool IsDestroyablePiece(BoardPanel*) override { return false; }
};
