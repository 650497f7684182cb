#pragma once
// Repeating textures for a geometry call that clamps its uvs (SDL's does): every triangle is cut
// at whole-number u and v, and each piece's uvs are shifted into [0, 1], so a dash mesh whose u
// runs to 7.5 shows the texture seven and a half times.
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct UvBandGeometry {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
};

// Whether any uv lies outside [0, 1].
bool UvsRepeat(const std::vector<DrawVertex>& vertices);

UvBandGeometry SplitUvBands(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);

}  // namespace engine
