#pragma once
// A flat quad mesh on its object's mesh renderer, built when the component starts. Vertex colours
// are used only when exactly four are set.
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/render/Mesh.h"

class PlaneMeshObject : public engine::Component {
  public:
    engine::Rect region{-1, -1, 2, 2};
    engine::Rect uv{0, 0, 1, 1};
    engine::Vector3 scale{1, 1, 1};
    std::optional<std::vector<engine::Color>> colors;

    void Start() override { BuildMesh(); }
    void BuildMesh();

    // The first vertex colour, white without colours; setting recolours every vertex and rebuilds.
    engine::Color color() const;
    void SetColor(engine::Color c);

    const engine::MeshPtr& mesh() const { return mesh_; }

  private:
    engine::MeshPtr mesh_;
};
