#pragma once
// A drop shadow under its object's graphic: a copy of the image in effectColor, moved by
// effectDistance (canvas units, x right, y up) and drawn just before it. With useGraphicAlpha the
// shadow's alpha is also multiplied by the graphic's own.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    bool useGraphicAlpha = true;

    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d) { effectDistance_ = d; }

  private:
    Vector2 effectDistance_{1, -1};
};

}  // namespace engine
