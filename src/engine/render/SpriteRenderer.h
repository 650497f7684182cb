#pragma once
// Draws a sprite on its object's transform, tinted by its colour (alpha included), flipped on
// either axis. With no sprite it draws the magenta placeholder square, so a view that lost its
// art stays visible.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  public:
    bool flipX = false;
    bool flipY = false;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    // The sprite's world size at scale 1 (the placeholder's when there is none).
    Vector2 size() const;
    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  private:
    const Sprite& Drawn() const;
    std::array<Vector3, 4> WorldQuad() const;

    SpritePtr sprite_;
};

}  // namespace engine
