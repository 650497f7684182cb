#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

std::array<Vector3, 4> SpriteMask::WorldQuad() const {
    Bounds local = sprite ? sprite->localBounds() : Bounds{};
    Vector3 lo = local.min(), hi = local.max();
    Placement world = transform().WorldPlacement();
    return {world.Apply({lo.x, lo.y, 0}), world.Apply({hi.x, lo.y, 0}), world.Apply({hi.x, hi.y, 0}),
            world.Apply({lo.x, hi.y, 0})};
}

Bounds SpriteMask::bounds() const {
    return sprite ? Bounds::FromPoints(WorldQuad()) : Bounds{};
}

void SpriteMask::Emit(DrawList& list) const {
    if (!sprite) return;
    DrawMask mask;
    mask.objectName = gameObject().name();
    mask.sprite = sprite;
    mask.quad = WorldQuad();
    mask.alphaCutoff = alphaCutoff;
    mask.customRange = isCustomRangeActive;
    if (isCustomRangeActive) {
        mask.backLayer = SortingLayer::Index(backSortingLayerName);
        mask.backOrder = backSortingOrder;
        mask.frontLayer = SortingLayer::Index(frontSortingLayerName);
        mask.frontOrder = frontSortingOrder;
    }
    list.masks.push_back(std::move(mask));
}

}  // namespace engine
