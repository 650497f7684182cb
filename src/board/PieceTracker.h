#pragma once
// Touch input of a piece view. The cell writes PT whenever the piece layer is placed in it. The
// drag fields are shared by every tracker, so only one drag exists at a time.
#include <string>

#include "engine/core/Component.h"
#include "modules/tools/Point.h"

class PieceTracker : public engine::Component {
  public:
    Point PT;

    static inline Point dragOrigin;
    static inline bool isBeingDragged = false;

    std::string TypeName() const override { return "PieceTracker"; }
};
