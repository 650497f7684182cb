#pragma once
// Cuts the graphics below it to its rect (its own graphic is not cut), for drawing and for hits.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
  public:
    uint32_t roles() const override { return ComponentRole::RectMask; }
};

}  // namespace engine
