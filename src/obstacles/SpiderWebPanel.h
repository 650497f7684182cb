#pragma once
// A layered web over an empty cell: each hit tears one layer off until the floor is basic again.
// Pieces fall through web cells (the drop step looks past them for the cell that feeds a cell).
#include <string>

#include "obstacles/SolidPanel.h"

class SpiderWebPanel : public SolidPanel {
  public:
    void OnHit(BoardPanel* bp) override;
    bool LetsPiecesThrough() const override { return true; }
    std::string TypeName() const override { return "SpiderWebPanel"; }
};
