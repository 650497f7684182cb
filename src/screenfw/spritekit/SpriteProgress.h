#pragma once
// Shows only a leading part of a toolkit sprite, like a progress bar: each quad of the sprite's
// own mesh is cut from the left (eLANDSCAPE) or from the bottom (ePORTRATE) at the fraction of
// value between min and max, its texture cut in step so the visible part is not squeezed. Once,
// when it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class SpriteProgress : public engine::Component {
  public:
    enum class eSTYLE { eLANDSCAPE = 0, ePORTRATE = 1 };

    eSTYLE eStyle = eSTYLE::eLANDSCAPE;
    float min = 0;
    float max = 10;
    float value = 10;

    void Start() override;
    void Commit();

    const engine::MeshPtr& mesh() const { return _mesh; }

  private:
    engine::MeshPtr _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _uvs;
    bool _flipTextureY = false;
    std::vector<engine::Vector3> _progressVertices;
    std::vector<engine::Vector2> _progressUvs;
};
