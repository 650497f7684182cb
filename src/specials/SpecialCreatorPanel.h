#pragma once
// The floor of a dispenser cell: a creator whose colour index is a setting number of the level's
// dispenser settings, which name the piece type it releases.
#include <string>

#include "specials/CreatorPanel.h"

class SpecialCreatorPanel : public CreatorPanel {
  public:
    // The piece type the current level's setting `colorIndex` releases; -1 (reported) when the
    // level has no such setting. Also asked for dispensers above the board, which have no cell.
    static int GetPieceIndex(int colorIndex);
    std::string TypeName() const override { return "SpecialCreatorPanel"; }
};
