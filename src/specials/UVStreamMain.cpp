/*
 * Each frame adds speed times frame time to running offsets, which are then written to the
 * material.
 */
#include "specials/UVStreamMain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void UVStreamMain::Awake() {
    if (!rend) rend = gameObject().GetComponent<engine::Renderer>();
}

void UVStreamMain::Update() {
    float dt = engine::Time::deltaTime();
    XOffset += XSpeed * dt;
    YOffset += YSpeed * dt;
    if (rend) rend->material().SetMainTextureOffset({XOffset, YOffset});
}
