#pragma once
// The ordinary floor: holds, drops, refills, matches and swaps pieces, and is never hurt itself.
#include "board/PanelDefinition.h"

class BasicPanel : public PanelDefinition {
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
    std::string TypeName() const override { return "BasicPanel"; }
};
