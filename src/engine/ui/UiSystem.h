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

enum class CanvasUpdate { PreLayout, PostLayout };

// Told around every layout pass, forced ones included, while registered (RegisterForRebuild).
class CanvasElement {
  public:
    virtual ~CanvasElement() = default;
    virtual void Rebuild(CanvasUpdate phase) = 0;
};

class UiSystem : public EngineSystem {
  public:
    void OnLayout() override { Layout(); }

    // The pre-layout hooks, the pass, the post-layout hooks. A pass asked for from inside one
    // (a hook forcing a rebuild) does nothing.
    void Layout();
    bool layoutRunning() const { return running_; }
    // Lays out one subtree now: its controllers, then its children placed, top down.
    void LayoutNow(RectTransform& rect) { LayoutNode(rect, 0); }

    // Elements unregister themselves before they go (OnDisable); order of registration is kept.
    void RegisterForRebuild(CanvasElement* element);
    void UnregisterForRebuild(CanvasElement* element);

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
    void RunRebuildHooks(CanvasUpdate phase);
    std::vector<Ref<Canvas>> canvases_;
    std::vector<CanvasElement*> rebuild_;
    bool running_ = false;
};

}  // namespace engine
