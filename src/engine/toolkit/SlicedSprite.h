#pragma once
// The toolkit's sliced sprite: a sprite drawn at a size in pixels (dimensions) with borders, as
// fractions of the sprite, that keep their size while the rest stretches; or, with IsTiled, the
// edges and centre repeat the sprite's middle as tiles (IsFit grows it to whole tiles). The anchor
// says which of its nine points sits on the object's origin. A box collider on the object is
// fitted to it, its z centre and extent from colliderOffsetZ and colliderExtentZ.
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/SpriteGeomGen.h"

namespace engine {

class SlicedSprite : public ToolkitSprite {
  public:
    float borderLeft = 0.2f, borderBottom = 0.2f, borderRight = 0.2f, borderTop = 0.2f;
    float colliderOffsetZ = 0, colliderExtentZ = 0.5f;

    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 pixels);
    SpriteAnchor anchor() const { return anchor_; }
    void SetAnchor(SpriteAnchor anchor);
    void SetBorder(float left, float bottom, float right, float top);

    bool IsTiled() const { return isTiled_; }
    void SetIsTiled(bool tiled);
    bool IsFit() const { return isFit_; }
    void SetIsFit(bool fit);

    void Awake() override { Build(); }
    void Build() override;
    // Of the last build, in the object's space.
    Vector3 boundsCenter() const { return boundsCenter_; }
    Vector3 boundsExtents() const { return boundsExtents_; }

  protected:
    void BuildMesh(Mesh& mesh) const override;

  private:
    Vector2 dimensions_{100, 100};
    SpriteAnchor anchor_ = SpriteAnchor::LowerLeft;
    bool isTiled_ = false;
    bool isFit_ = false;
    mutable Vector3 boundsCenter_, boundsExtents_;
};

// The toolkit's tiled sprite: the whole sprite repeated over a size in pixels, the last row and
// column cut at the edge.
class TiledSprite : public ToolkitSprite {
  public:
    float colliderOffsetZ = 0, colliderExtentZ = 0.5f;

    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 pixels);
    SpriteAnchor anchor() const { return anchor_; }
    void SetAnchor(SpriteAnchor anchor);

    void Awake() override { Build(); }
    void Build() override;
    Vector3 boundsCenter() const { return boundsCenter_; }
    Vector3 boundsExtents() const { return boundsExtents_; }

  protected:
    void BuildMesh(Mesh& mesh) const override;

  private:
    Vector2 dimensions_{100, 100};
    SpriteAnchor anchor_ = SpriteAnchor::LowerLeft;
    mutable Vector3 boundsCenter_, boundsExtents_;
};

}  // namespace engine
