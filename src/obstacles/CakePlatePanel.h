#pragma once
// The floor answers the cakes share: a closed cell that holds no piece, takes no destroy of its own,
// and is still reached by the splash of a run beside it.
#include "board/ClosedPanel.h"

class CakePlatePanel : public ClosedPanel {
  public:
    bool IsSplashHitable(BoardPanel*) override { return true; }
};
