#pragma once
// The lobby's views: the component types of the map chunk templates (assets/ui/FirstLevel.json,
// SecondLevel, OtherLevel, ComingSoon), the page "LevelScene" with its three tabs and the overlay
// "LevelOverlay", built into the "Play" scene.
namespace engine {
class Transform;
}
class LevelOverlayHandler;
class LevelSceneHandler;

namespace LevelMapView {

// Registers LevelMap and LevelWidget with the UI templates (once).
void RegisterTypes();
// Loads the four chunk templates; false (logged) when one is missing or invalid.
bool LoadTemplates();
// The page object "LevelScene" under the page parent, wired to the overlay; the page is hidden
// until the page manager enters it.
LevelSceneHandler* BuildLevelPage(engine::Transform& pages, LevelOverlayHandler* overlay);
// The overlay object "LevelOverlay" under the overlay parent.
LevelOverlayHandler* BuildLevelOverlay(engine::Transform& overlays);

}  // namespace LevelMapView
