#pragma once
// The root of a UI tree and the unit it draws in. A screen-space canvas spans the main camera's
// view (ScreenSpaceCamera, the default, in the world space the board shares, planeDistance in
// front of the camera; ScreenSpaceOverlay likewise but drawn after everything else); the
// layout pass sizes its rect to the screen over the CanvasScaler's scale. A WorldSpace canvas
// keeps its own rect and transform.
//
// Draw order: a canvas sorts as one unit at its sorting layer and order; inside it, hierarchy
// order. A nested canvas draws inside its parent's unit unless it overrides sorting, and then
// as a unit of its own.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    // Overlay canvases sort after every sorting layer, by their order.
    static constexpr int kOverlayLayer = 1 << 20;

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    std::string sortingLayerName = "UI";
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 10;

    uint32_t roles() const override { return ComponentRole::Canvas; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose layer and order it draws at: itself when root or overriding sorting.
    const Canvas* sortingCanvas() const;
    // The CanvasScaler's scale on the root canvas (1 without one).
    float scaleFactor() const;
    // Layer index it sorts at (kOverlayLayer for overlays).
    int sortingLayerValue() const;

    // Runs the layout pass now instead of waiting for the frame's.
    static void ForceUpdateCanvases();

    // A screen-space root: its rect and transform follow the camera and the screen.
    void DriveScreenSpace();

  private:
    float lastScale_ = 1;
};

}  // namespace engine
