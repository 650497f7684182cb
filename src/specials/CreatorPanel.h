#pragma once
// The floor of a creator cell: it never holds a piece and feeds the cell below with new ones, so
// it takes no piece, no run, no swap and no hit, and always lets the cell below pull from it.
#include <string>

#include "board/PanelDefinition.h"

class CreatorPanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return false; }
    bool IsFallable(BoardPanel*) override { return false; }
    bool IsFillable(BoardPanel*) override { return false; }
    bool IsMatchable(BoardPanel*) override { return false; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return false; }
    bool IsDestroyable(BoardPanel*) override { return false; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return false; }
    std::string TypeName() const override { return "CreatorPanel"; }
};
