#pragma once
// Turns the plain four-corner mesh of a toolkit sprite into a 4 x 4-vertex nine-slice mesh once,
// when it starts. The corner margins are fractions of the sprite divided by the object's local
// scale, so the corners keep their on-screen size however the object is scaled; uvRate shows only
// a part of the sprite's texture region. Vertex index = column + 4 x row, from the bottom left.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/ToolkitSprite.h"

class SpriteExpand : public engine::Component {
  public:
    engine::Rect marginRate{0.1f, 0.1f, 0.8f, 0.8f};
    engine::Rect uvRate{0, 0, 1, 1};

    void Awake() override;
    void Start() override { Init(); }

    void Init();
    void Commit();

    const engine::MeshPtr& mesh() const { return _mesh; }

  private:
    engine::MeshPtr _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _uvs;
    bool _flipTextureY = false;
    std::vector<engine::Vector3> _progressVertices;
    std::vector<engine::Vector2> _progressUvs;
    std::vector<int> _progressTriangles;
    std::vector<engine::Color> _progressColors;
    engine::Ref<engine::ToolkitSprite> sprite;
};
