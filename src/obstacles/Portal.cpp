/*
 * Prepares the view of a portal end, clears its identity on Reset, and keeps its icon turning.
 * Awake finds the tracker and collider that Release and Reset later switch off, so it has to run
 * before them.
 */
#include "obstacles/Portal.h"

#include "board/Panel.h"
#include "board/PanelTracker.h"
#include "engine/core/BoxCollider.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

void Portal::Awake() {
    Entity::Awake();
    PT = gameObject().GetOrAddComponent<PanelTracker>();
    BC = gameObject().GetComponent<engine::BoxCollider>();
    if (BC) BC->SetEnabled(false);
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sr->sortingLayerName = Panel::kSortingLayer;
        sr->sortingOrder = 3;
    }
}

void Portal::Release() {
    Entity::Release();
    if (PT) PT->SetEnabled(false);
    if (BC) BC->SetEnabled(false);
}

void Portal::Reset() {
    Entity::Reset();
    if (BC) BC->SetEnabled(false);
    PortalIndex = -1;
    PortalType = PORTAL_TYPE::NONE;
}

void Portal::SetPortalInfo(int portalIndex, PORTAL_TYPE portalType) {
    PortalIndex = portalIndex;
    PortalType = portalType;
}

void PortalAnimation::Update() {
    // Without an icon the object itself turns.
    engine::Transform& t = icon.get_if() ? icon.get_if()->transform() : transform();
    engine::Vector3 e = t.localEulerAngles();
    // Scaled by frame time, so the speed doesn't depend on the frame rate: a 0.02 second frame
    // turns it 3.6 degrees.
    const float step = engine::Time::deltaTime() * kDegreesPerSecond;
    e.z += isReverse ? -step : step;
    t.SetLocalEulerAngles(e);
}
