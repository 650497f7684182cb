#pragma once
// The engine scene "Play" that the loading screen loads, built in code: the camera, the page,
// overlay and popup parents on their canvases, the board's objects, the director and the kept
// "gameStats" object. Pages: "LevelScene" (the lobby, screens/map), "PlayScene" and the level
// editor "LevelEditorScene" (src/editor); overlays
// "LevelOverlay" and "PlayOverlay".
namespace engine {
class Scene;
}

class GameScene {
  public:
    static constexpr const char* kName = "Play";

    static void Register();
    static void Build(engine::Scene& scene);
};
