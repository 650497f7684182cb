/*
 * Shows a cage at its current strength and plays its break effect; it keeps no count of its own,
 * so the caller tracks the strength and passes it to SetImage.
 */
#include "obstacles/Cage.h"

#include "board/Panel.h"
#include "engine/core/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "specials/EffectManager.h"

void Cage::Awake() {
    Entity::Awake();
    PT = gameObject().GetOrAddComponent<PanelTracker>();
    BC = gameObject().GetOrAddComponent<engine::BoxCollider>();
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sr->sortingLayerName = Panel::kSortingLayer;
        sr->sortingOrder = kSortingOrder;
    }
}

void Cage::SetImage(int strength) {
    // With three images, strength 2 leaves only pieces[1] active, while 0 or 4 hides them all.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (engine::GameObject* image = pieces[i].get_if())
            image->SetActive(strength == static_cast<int>(i) + 1);
}

void Cage::SetLocalPosition(float x, float y, float z) {
    transform().SetLocalPosition({x, y, z});
}

int Cage::DestroyCage(const std::function<void()>& onComplete) {
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && !EffectName.empty())
        effects->ShowEffect(transform().position(), EffectName, 1);
    // Called before the return, effect or not; CageLayer::Destroy reads its new durability
    // straight afterwards and relies on this.
    if (onComplete) onComplete();
    return 20;
}
