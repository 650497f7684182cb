#pragma once
// A floor that behaves as a wire cage: it holds its piece (solid, not switched, not stolen), takes
// hits itself but no splashes, and counts one chain-goal item when it goes. The play scene does not
// register it (assets/settings/PanelManager.json says why): cages are layers over the floor.
#include <string>

#include "board/PanelDefinition.h"

class CagePanel : public PanelDefinition {
  public:
    bool IsSolid(BoardPanel*) override { return true; }
    bool IsFallable(BoardPanel*) override { return false; }
    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return false; }
    bool IsSwitchable(BoardPanel*) override { return false; }
    bool IsDestroyable(BoardPanel*) override { return true; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return false; }
    void OnHit(BoardPanel*) override {}
    // Flies a chain-goal item from the cell to its widget.
    void OnPanelDestroy(BoardPanel* bp) override;

    // Cells whose floor is a cage panel; GetCount leaves one panel out.
    int TotalCount() const;
    int GetCount(const BoardPanel* except) const;

    std::string TypeName() const override { return "CagePanel"; }
};
