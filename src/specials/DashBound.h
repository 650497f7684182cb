#pragma once
// The dashed outline round the playable cells, drawn by the object's mesh renderer. The game
// manager sets blockScale to its cell size and hands over every cell that has a floor.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "modules/tools/Point.h"

class DashBound : public engine::Component {
  public:
    engine::MeshPtr mesh;
    float blockScale = 1;
    float round = 7;
    float lineWidth = 15;
    float lineUVScale = 3;  // kept for the editor; the outline repeats its texture 3 times a unit
    float border = 0;

    void Awake() override;
    // Rebuilds the outline round the cells (column, row); the old mesh goes.
    void SetBlockPositions(const std::vector<Point>& points);
    // Runs the dashes along the line at one texture width a second.
    void AnimateTex();
    // An outline round one rectangle.
    void SetRect(float x, float y, float width, float height);

    engine::MeshRenderer* Renderer() const { return renderer; }
    std::string TypeName() const override { return "DashBound"; }

  private:
    void Show(engine::MeshPtr made);

    engine::MeshRenderer* renderer = nullptr;
};
