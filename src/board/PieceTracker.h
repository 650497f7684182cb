#pragma once
// Touch input of a piece view. The cell writes PT whenever the piece layer is placed in it. The
// drag fields are shared by every tracker, so only one drag exists at a time.
//
// The engine's pointer events drive it: a press arms a drag from this piece; entering a neighbour
// of the origin while the pointer is held drags the origin's piece onto it; entering any other
// piece cancels; the release (heard by the tracker pressed) and a tap end it.
#include <string>

#include "engine/core/Component.h"
#include "modules/tools/Point.h"

class PieceTracker : public engine::Component {
  public:
    Point PT;

    static inline Point dragOrigin;
    static inline bool isBeingDragged = false;

    void OnPress();
    void OnEnter();
    void OnRelease();
    void OnTap();

    void OnPointerDown(const engine::PointerEventData&) override { OnPress(); }
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override { OnRelease(); }
    void OnPointerClick(const engine::PointerEventData&) override { OnTap(); }

    std::string TypeName() const override { return "PieceTracker"; }
};
