#pragma once
// A floor that holds, drops, refills, matches and swaps pieces and is never hurt itself. The basic
// panel and the placeholder panel kinds share these answers; type tests still tell them apart, since
// neither derives from the other.
#include "board/PanelDefinition.h"

class OpenPanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return false; }
    bool IsFallable(BoardPanel*) override { return true; }
    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return true; }
    bool IsDestroyable(BoardPanel*) override { return false; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return true; }
};
