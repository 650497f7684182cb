#pragma once
// A floor that holds nothing and lets nothing pass. The empty cell and the invisible obstruction
// share these answers and differ only in their scene settings and views; type tests still tell them
// apart, since neither derives from the other.
#include "board/PanelDefinition.h"

class ClosedPanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return true; }
    bool IsFallable(BoardPanel*) override { return false; }
    bool IsFillable(BoardPanel*) override { return false; }
    bool IsMatchable(BoardPanel*) override { return false; }
    bool IsStealable(BoardPanel*) override { return false; }
    bool IsSwitchable(BoardPanel*) override { return false; }
    bool IsDestroyable(BoardPanel*) override { return false; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return false; }
};
