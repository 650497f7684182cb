#pragma once
// A sprite mask: the texels of its sprite above the alpha cutoff form a shape. Renderers whose
// mask interaction is "visible inside" are drawn only where an affecting mask covers them,
// "visible outside" only where none does. A mask affects every renderer unless its custom range
// is on: then those sorted after (back layer, back order) up to and including (front layer, front
// order). A mask is not drawn itself.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Renderer {
  public:
    SpritePtr sprite;  // none: masks nothing
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;

    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  private:
    std::array<Vector3, 4> WorldQuad() const;
};

}  // namespace engine
