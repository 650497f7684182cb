#pragma once
// The board engine's static helpers: the handle of the current game manager, through which cells,
// layers, rule objects and views reach the level's controller, and (beside it) the fitting of views
// to one cell.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"

class GameManager;

class SLFUtils {
  public:
    // Set by the game manager when it is created, cleared when it goes; none between scenes.
    static GameManager* GM();
    static void GM(GameManager* gm);

    // Fits a view so the larger side of its picture spans `ratio` cells (GameManager::Size; 1
    // without a manager). The scale is reset to one before measuring, so fitting twice changes
    // nothing; a box collider takes the picture's unscaled size, 0.01 deeper. A view with nothing
    // to measure is logged and keeps scale one.
    static void autoScaleRatio(engine::GameObject* obj, float ratio);
    static void autoScale(engine::GameObject* obj, float scale) { autoScaleRatio(obj, scale); }
    static void autoScalePadded(engine::GameObject* obj) { autoScaleRatio(obj, 1); }
    // The factor that fits the view at ratio 1 (the argument is not used), leaving it at scale one.
    static float GetScaleRatio(engine::GameObject* obj, float ratio);
    // The bounds of obj's renderer, else of the first renderer below it; empty (and logged) when none.
    static engine::Bounds findObjectBounds(engine::GameObject* obj);
};
