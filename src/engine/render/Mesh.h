#pragma once
// Runtime mesh data: vertices, uvs, colours and triangles in sub-meshes. Setting triangles
// recomputes the bounds; after changing vertices directly call RecalculateBounds (or set the
// bounds by hand). A vertex without a uv or a colour reads (0, 0) and white.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Three indices per triangle; indices past the vertices are dropped when drawn.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(Bounds b) { bounds_ = b; }
    void RecalculateBounds();
    void Clear();

  private:
    std::string name_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
