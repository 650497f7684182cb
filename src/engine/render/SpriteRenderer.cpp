/*
 * Emits one textured quad for the current sprite, or for the shared magenta one when none is set.
 * Drawn() makes that choice for size, bounds and drawing alike, so they describe the same picture.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Returning a reference is possible because the sprite library keeps the magenta sprite after the
// temporary pointer here is gone.
const Sprite& SpriteRenderer::Drawn() const {
    return sprite_ ? *sprite_ : *Sprites::Placeholder();
}

Vector2 SpriteRenderer::size() const {
    return Drawn().worldSize();
}

std::array<Vector3, 4> SpriteRenderer::WorldQuad() const {
    Bounds local = Drawn().localBounds();
    Vector3 lo = local.min(), hi = local.max();
    Placement world = transform().WorldPlacement();
    return {world.Apply({lo.x, lo.y, 0}), world.Apply({hi.x, lo.y, 0}), world.Apply({hi.x, hi.y, 0}),
            world.Apply({lo.x, hi.y, 0})};
}

Bounds SpriteRenderer::bounds() const {
    return Bounds::FromPoints(WorldQuad());
}

void SpriteRenderer::Emit(DrawList& list) const {
    const Sprite& sprite = Drawn();
    DrawItem item = MakeItem(DrawKind::Quad);
    item.texture = sprite.name;
    item.textureData = sprite.texture;
    item.placeholder = !sprite_ || sprite.placeholder;
    item.quad = WorldQuad();
    Vector2 offset = sharedMaterial() ? sharedMaterial()->mainTextureOffset() : Vector2{};
    // The material's offset slides the whole uv window, which may leave 0 to 1: a full-width
    // sprite with offset 0.25 spans 0.25 to 1.25.
    float u0 = sprite.uv.x + offset.x, u1 = sprite.uv.x + sprite.uv.width + offset.x;
    float v0 = sprite.uv.y + offset.y, v1 = sprite.uv.y + sprite.uv.height + offset.y;
    // Flipping swaps texture coordinates and leaves the corners alone, so quad and bounds stay put
    // even with an off-centre pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    item.quadUv = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    list.items.push_back(std::move(item));
}

}  // namespace engine
