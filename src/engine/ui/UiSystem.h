#pragma once
// The UI's engine-owned system (any RectTransform makes the engine create it). Its layout pass,
// in the frame's layout phase before drawing, places every rect of every enabled canvas's tree
// top down: screen-space root canvases take the screen's size and the camera's place, layout
// controllers (layout groups, scroll rects) arrange their children, then each child's
// transform moves to where its rect says. It also answers which raycast targets lie under a
// screen point, front to back in draw order, for the input system.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// A component that sets its object's children's rects in the layout pass, before they are
// placed. Its component says so with ComponentRole::LayoutController.
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(RectTransform& rect) = 0;
    // Lower runs first on an object: a fitter sizes its own rect before a group fills it.
    virtual int layoutOrder() const { return 1; }
};

class UiSystem : public EngineSystem {
  public:
    void OnLayout() override { Layout(); }

    void Layout();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    struct Hit {
        Graphic* graphic = nullptr;
        // Drawn over the board's colliders (a layer after "GameBoard", or an overlay).
        bool overBoard = false;
    };
    // Raycast targets under a screen point, front to back: enabled graphics of active objects
    // with raycastTarget, not below a canvas group that blocks no raycasts, inside every
    // rect mask and mask above them.
    std::vector<Hit> RaycastAll(Vector2 screen) const;

  private:
    void LayoutNode(RectTransform& rect, int depth);
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
