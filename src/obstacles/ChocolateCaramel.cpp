#include "obstacles/ChocolateCaramel.h"

#include "engine/core/GameObject.h"

void ChocolateCaramel::Init() {
    Block::Init();
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // Without colour children the look is the view's own renderer, drawn where pieces are.
    if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) {
        sr->SetSharedMaterial(sharedMaterial);
        sr->sortingLayerName = kSortingLayer;
        sr->sortingOrder = kSortingOrder;
    }
}

void ChocolateCaramel::ShowCreateAnimation() {
    if (animator) animator->Play("make");
}
