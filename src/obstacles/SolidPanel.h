#pragma once
// What the one-cell obstacle panels share: like a closed floor they hold no piece and let none pass,
// but a hit or a splash that reaches the cell wears the panel itself.
#include "board/ClosedPanel.h"

class SolidPanel : public ClosedPanel {
  public:
    bool IsDestroyable(BoardPanel*) override { return true; }
    bool IsSplashHitable(BoardPanel*) override { return true; }
};
