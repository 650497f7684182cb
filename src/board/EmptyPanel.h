#pragma once
// A hole in the board: never filled, matched, swapped or hurt.
#include "board/ClosedPanel.h"

class EmptyPanel : public ClosedPanel {
  public:
    bool LetsPiecesThrough() const override { return true; }
    std::string TypeName() const override { return "EmptyPanel"; }
};
