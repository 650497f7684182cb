#pragma once
// Cuts the graphics below it to the shape of its object's Image (the sprite's opaque texels over
// the image's rect; the whole rect without a sprite), for drawing and for hits.
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
  public:
    bool showMaskGraphic = true;
    uint32_t roles() const override { return ComponentRole::Mask; }
};

}  // namespace engine
