#pragma once
// The engine scene "Play" that the loading screen loads, built in code: the camera, the page,
// overlay and popup parents on their canvases, the board's objects, the director and the kept
// "gameStats" object. Pages: "LevelScene" and "PlayScene".
namespace engine {
class Scene;
class Transform;
}  // namespace engine

class GameScene {
  public:
    static constexpr const char* kName = "Play";

    static void Register();
    static void Build(engine::Scene& scene);

    // Overlays the scene's overlay parent holds, added before the parent wakes (the play
    // overlay's builder adds "PlayOverlay" here).
    using OverlayBuilder = void (*)(engine::Transform& parent);
    static void SetOverlayBuilder(OverlayBuilder builder);
};
