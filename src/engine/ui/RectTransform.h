#pragma once
// A UI object's rectangle inside its parent's: anchors (fractions of the parent rect), a pivot
// (fraction of its own), the pivot's offset from the anchor point and the size beyond the
// anchors' span. The layout pass (or Canvas::ForceUpdateCanvases) places the object's transform
// so that its pivot sits where these say; rect() is worked out on demand from the parents.
// Units are the canvas's: reference pixels under a CanvasScaler.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

class RectTransform : public Component {
  public:
    // Makes sure the engine runs the UI layout pass.
    RectTransform();
    uint32_t roles() const override { return ComponentRole::RectTransform; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The corners' offsets from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent with no offsets.
    void Stretch();
    // Size along x (0) or y (1) with the anchors kept.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In local space, relative to the pivot (x, y are the bottom-left corner).
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // The parent's rect transform; none at the top of a UI tree.
    RectTransform* parentRect() const;

    // Where the layout pass puts the transform (local position, z kept).
    Vector3 LayoutPosition() const;
    // Places the transform now (the layout pass does this for every rect each frame).
    void ApplyLayout();

    // World corners: bottom-left, bottom-right, top-right, top-left.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether a world point lies on the rect (transforms included).
    bool ContainsWorld(Vector2 world) const;
    // A screen point (pixels, origin bottom-left) in local space through the main camera.
    bool ScreenPointToLocal(Vector2 screen, Vector2* local) const;
    Vector2 WorldToLocal(Vector3 world) const;
};

}  // namespace engine
