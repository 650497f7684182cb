#pragma once
// Draws a runtime mesh on its object's transform: one draw item per sub-mesh, textured by the
// material's main texture (a sprite name) shifted by its "_MainTex" offset, tinted by the
// renderer's colour and the material's "_Color". Replacing the mesh releases the old one.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  public:
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    // The mesh's bounds placed in the world; empty without a mesh.
    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  private:
    MeshPtr mesh_;
};

}  // namespace engine
