#pragma once
// A disc, or a ring when innerRadius is above 0, on its object's mesh renderer, built when the
// component starts. Segments run clockwise from straight up, starting half a segment off.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class PlaneRoundSpotObject : public engine::Component {
  public:
    int divideCount = 36;
    float innerRadius = 0;
    float outerRadius = 1;
    engine::Color innerColor = engine::Color::white;
    engine::Color outerColor = engine::Color::black;

    void Start() override { BuildMesh(); }
    void BuildMesh();

    // Both read the inner colour. color sets both colours; colorOuterBlur sets the inner one and
    // the same colour with alpha 0 outside (a soft edge).
    engine::Color color() const { return innerColor; }
    void SetColor(engine::Color c);
    engine::Color colorOuterBlur() const { return innerColor; }
    void SetColorOuterBlur(engine::Color c);

    const engine::MeshPtr& mesh() const { return mesh_; }

  private:
    std::vector<engine::Vector3> BuildVertices() const;
    std::vector<engine::Vector2> BuildUvs(size_t count) const;
    std::vector<int> BuildTriangles() const;
    std::vector<engine::Color> BuildColors() const;
    bool IsRing() const { return innerRadius > 0; }

    engine::MeshPtr mesh_;
};
