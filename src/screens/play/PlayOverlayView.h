#pragma once
// The play overlay's view: the component types its template (assets/ui/PlayOverlay.json) and the
// "WordText" and "GainedMissionItem" templates may hold, and the view's making for a play scene.
#include "engine/core/Ref.h"

class PlayOverlayHandler;
class ItemHandler;
class GameManager;
namespace engine {
class Transform;
}

class PlayOverlayView {
  public:
    // Registers the game's screen component types with the UI templates (once).
    static void RegisterTypes();
    // Loads the overlay's template and the pooled views' templates; false (logged) on failure.
    static bool LoadTemplates();
    // Builds "PlayOverlay" from its template with the given booster bar and hands it to the board,
    // in place of the bare overlay; none (the bare one stays) when the template is missing.
    // Without a parent it stands alone and is shown at once; under a scene's overlay parent it
    // stays hidden until the overlay manager shows it.
    static PlayOverlayHandler* Create(GameManager& gm, ItemHandler* items,
                                      engine::Transform* overlayParent = nullptr);
    // The boosters' animations and the tap marker (board templates "ItemHammer", "ItemGlove",
    // "ItemRocket", "ItemSkateboard", "ItemPoint") under a new root "ItemEffects", handed to the bar.
    static void CreateItemEffects(ItemHandler& bar);
};
