/*
 * Fetches the tile's sprite renderer in Init; UpdatePanel then styles it, or does nothing without
 * one.
 */
#include "board/DefaultPanel.h"

#include "engine/core/GameObject.h"

void DefaultPanel::Init() {
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

void DefaultPanel::UpdatePanel(Point) {
    if (!spriteRenderer) return;
    spriteRenderer->SetColor(engine::Color{1, 1, 1, 0.85f});
    spriteRenderer->sortingOrder = -1;
}
