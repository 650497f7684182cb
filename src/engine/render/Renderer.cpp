/*
 * Holds what renderers share: the material they draw with, the basic draw item they emit and the
 * unit they sort in. A concrete renderer's Emit can start from MakeItem, and RenderSystem::Collect
 * then asks sortingUnit where the items belong.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"

namespace engine {

Renderer::Renderer() {
    if (Engine::Exists()) Engine::Get().System<RenderSystem>();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    // Copies the shared material once; later calls return that same copy until SetSharedMaterial
    // drops it.
    if (!ownsMaterial_) {
        sharedMaterial_ = std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : Material());
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

DrawItem Renderer::MakeItem(DrawKind kind) const {
    DrawItem item;
    item.kind = kind;
    item.objectName = gameObject().name();
    item.rendererId = GetInstanceID();
    item.sortingLayerName = sortingLayerName;
    item.sortingLayer = sortingLayerValue();
    item.sortingOrder = sortingOrder;
    item.maskInteraction = maskInteraction;
    Color tint = color();
    if (sharedMaterial_) {
        Color m = sharedMaterial_->color();
        // Channels multiply, so a tint of 0.5 on a material of 0.5 gives 0.25, alpha included.
        tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
        item.flash = sharedMaterial_->GetFloat("_FlashAmount");
    }
    item.color = tint;
    return item;
}

SortingUnit Renderer::sortingUnit() const {
    // Spares each renderer the walk up its parents when no group is enabled.
    if (!SortingGroup::AnyEnabled()) return {};
    // The walk starts at the object itself, so its own group wins over a parent's.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<SortingGroup>(); g && g->isActiveAndEnabled())
            return {g, SortingLayer::Index(g->sortingLayerName), g->sortingOrder, g->sortingLayerName,
                    g->transform().position().z, false};
    return {};
}

Bounds GetRendererBounds(GameObject& object) {
    if (auto* r = object.GetComponent<Renderer>()) return r->bounds();
    for (auto* r : object.GetComponentsInChildren<Renderer>(true))
        if (&r->gameObject() != &object) return r->bounds();
    return {};
}

}  // namespace engine
