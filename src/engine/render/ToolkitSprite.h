#pragma once
// A sprite-toolkit sprite: a sprite chosen by name from a named collection (an atlas), with its
// own scale on top of the transform's, a colour, and show/hide. A name the collection does not
// hold is logged once and draws the magenta placeholder.
//
// Drawn as a quad until someone takes its mesh (mesh()): from then on it draws that mesh, whose
// vertex colours carry the sprite's colour, so components may rewrite the geometry (nine-slice
// expansion, progress cuts). Sliced and tiled sprites always draw their own meshes.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/toolkit/SpriteDefinition.h"

namespace engine {

class ToolkitSprite : public SpriteRenderer {
  public:
    // The atlas the names are looked up in; empty: every atlas, in the order they were added.
    const std::string& collection() const { return collection_; }
    void SetCollection(std::string collection);
    // False (logged once) when the collection has no such sprite.
    bool SetSprite(std::string_view name);
    bool SetSprite(std::string_view collection, std::string_view name);
    using SpriteRenderer::SetSprite;
    const std::string& spriteName() const { return spriteName_; }
    // The current definition; none while the placeholder is drawn.
    const SpritePtr& CurrentSprite() const { return sprite(); }
    // The toolkit definition of the current sprite: the collection's entry when it has one (with
    // its flip mode), else one made from the sprite (the placeholder's without one).
    SpriteDefinition CurrentDefinition() const;
    // The collection's id of the current sprite; -1 when it has none.
    int spriteId() const;
    bool SetSpriteId(int id);

    // The mesh it draws, built from the current definition on first use and kept; changes made to
    // it show in the next draw. Build() makes it again from the sprite.
    const MeshPtr& mesh();
    virtual void Build();
    bool drawsMesh() const { return mesh_ != nullptr; }

    Color color() const override { return color_; }
    // Recolours the mesh's vertices too.
    void SetColor(Color c) override;

    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }
    bool visible() const { return enabled(); }

    // Scales the sprite about its pivot, apart from the transform.
    Vector3 scale() const { return scale_; }
    void SetScale(Vector3 scale) {
        scale_ = scale;
        RebuildIfDrawn();
    }
    void SetScale(float scale) { SetScale(Vector3{scale, scale, scale}); }

    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  protected:
    // Fills the mesh for the current state; the plain sprite is its definition's quad.
    virtual void BuildMesh(Mesh& mesh) const;
    void RebuildIfDrawn() {
        if (mesh_) Build();
    }

  private:
    std::array<Vector3, 4> Quad() const;
    void EmitMesh(DrawList& list) const;

    MeshPtr mesh_;

    std::string collection_;
    std::string spriteName_;
    Vector3 scale_ = Vector3::One();
};

}  // namespace engine
