#pragma once
// A sprite mask: the texels of its sprite above the alpha cutoff form a shape, or, when it has a
// mesh, the mesh's triangles placed by the object's world transform (a star-shaped hole in a
// full-screen plane drawn "visible outside"; a mesh scaled to 0 covers nothing). Renderers whose
// mask interaction is "visible inside" are drawn only where an affecting mask covers them,
// "visible outside" only where none does. A mask affects every renderer unless its custom range
// is on: then those sorted after (back layer, back order) up to and including (front layer, front
// order). A mask is not drawn itself.
#include <string>

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Renderer {
  public:
    SpritePtr sprite;  // none (and no mesh): masks nothing
    MeshPtr mesh;      // set: the shape is the mesh's triangles; sprite and cutoff are not used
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
    // Three world corners per triangle of the mesh, degenerate ones left out.
    std::vector<Vector3> WorldTriangles() const;
};

}  // namespace engine
