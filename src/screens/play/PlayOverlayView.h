#pragma once
// The play overlay's view: the component types its template (assets/ui/PlayOverlay.json) and the
// "WordText" and "GainedMissionItem" templates may hold, and the view's making for a play scene.
#include "engine/core/Ref.h"

class PlayOverlayHandler;
class ItemHandler;
class GameManager;

class PlayOverlayView {
  public:
    // Registers the game's screen component types with the UI templates (once).
    static void RegisterTypes();
    // Loads the overlay's template and the pooled views' templates; false (logged) on failure.
    static bool LoadTemplates();
    // Builds "PlayOverlay" from its template with the given booster bar and hands it to the board,
    // in place of the bare overlay; none (the bare one stays) when the template is missing.
    static PlayOverlayHandler* Create(GameManager& gm, ItemHandler* items);
};
