#pragma once
// A sprite-toolkit sprite: a sprite chosen by name from a named collection (an atlas), with its
// own scale on top of the transform's, a colour, and show/hide. A name the collection does not
// hold is logged once and draws the magenta placeholder.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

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

    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }
    bool visible() const { return enabled(); }

    // Scales the sprite about its pivot, apart from the transform.
    Vector3 scale() const { return scale_; }
    void SetScale(Vector3 scale) { scale_ = scale; }
    void SetScale(float scale) { scale_ = {scale, scale, scale}; }

    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  private:
    std::array<Vector3, 4> Quad() const;

    std::string collection_;
    std::string spriteName_;
    Vector3 scale_ = Vector3::One();
};

}  // namespace engine
