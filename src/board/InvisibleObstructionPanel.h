#pragma once
// A cell that is part of the board's shape but takes no piece; answers as the empty cell does.
#include "board/ClosedPanel.h"

class InvisibleObstructionPanel : public ClosedPanel {
  public:
    std::string TypeName() const override { return "InvisibleObstructionPanel"; }
};
