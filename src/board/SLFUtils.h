#pragma once
// The board engine's static helpers: the handle of the current game manager, through which cells,
// layers, rule objects and views reach the level's controller, and (beside it) the fitting of views
// to one cell.
#include "engine/core/Ref.h"

class GameManager;

class SLFUtils {
  public:
    // Set by the game manager when it is created, cleared when it goes; none between scenes.
    static GameManager* GM();
    static void GM(GameManager* gm);
};
