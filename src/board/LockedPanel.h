#pragma once
// A lock over a piece: the piece matches and falls but cannot be swapped; a hit hurts the lock, not
// the piece, until the lock is spent and the floor turns basic.
#include "board/PanelDefinition.h"

class LockedPanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return false; }
    bool IsFallable(BoardPanel*) override { return true; }
    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return false; }
    bool IsDestroyable(BoardPanel*) override { return true; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return false; }
    void OnHit(BoardPanel*) override {}
    std::string TypeName() const override { return "LockedPanel"; }
};
