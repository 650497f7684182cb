/*
 * Draws one belt cell from its info and animates it while pieces travel. SetConveyorInfo parses
 * the text and passes it to UpdatePanel, which picks the sprite, turns it, opens the portals and
 * decides IsStraight. Move relies on that flag and on isMoving, so the info has to be set before a
 * belt can scroll. CoMove shifts the texture frame by frame and clears isMoving at its end.
 */
#include "obstacles/Conveyor.h"

#include <cstdlib>

#include "board/Panel.h"
#include "board/PanelTracker.h"
#include "engine/core/BoxCollider.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/utility/SpriteCacheManager.h"

using Dir = ConveyorControl::DIRECTION;
using Image = ConveyorControl::IMAGE_TYPE;

void Conveyor::Awake() {
    Entity::Awake();
    PT = gameObject().GetOrAddComponent<PanelTracker>();
    BC = gameObject().GetComponent<engine::BoxCollider>();
    if (BC) BC->SetEnabled(false);
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sr->sortingLayerName = Panel::kSortingLayer;
        sr->sortingOrder = 1;
    }
}

void Conveyor::Release() {
    Entity::Release();
    if (PT) PT->SetEnabled(false);
    if (BC) BC->SetEnabled(false);
}

void Conveyor::Reset() {
    Entity::Reset();
    if (BC) BC->SetEnabled(false);
}

void Conveyor::SetConveyorInfo(const std::string& text) {
    if (text.empty()) {
        conveyorInfo.reset();
        ShowBelt("");
        return;
    }
    conveyorInfo = ConveyorControl::ConvertToPanelInfo(text);
    UpdatePanel(&*conveyorInfo);
}

// The name is stored before the renderer is looked up, so BeltSprite answers even for a view
// without one.
void Conveyor::ShowBelt(const std::string& name) {
    beltSprite = name;
    engine::SpriteRenderer* sr = belt.get_if();
    if (!sr) return;
    if (name.empty()) {
        sr->SetSprite(nullptr);
        return;
    }
    if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
        sr->SetSprite(cache->GetSprite(name));
}

void Conveyor::UpdatePanel(const ConveyorControl::Info* info) {
    if (!info) return;
    // Everything goes back to neutral first. The plate cases return early without setting scale or
    // rotation, so a mirror or turn left from a previous info would otherwise show on them.
    isMoving = false;
    IsLightIsOn(false);
    for (auto& opening : portals)
        if (engine::GameObject* o = opening.get_if()) o->SetActive(false);
    engine::Transform* beltTransform = belt.get_if() ? &belt.get_if()->transform() : nullptr;
    if (beltTransform) {
        beltTransform->SetLocalScale({1, 1, 1});
        beltTransform->SetLocalEulerAngles({0, 0, 0});
    }
    switch (info->ImageType()) {
        case Image::PLATE_CLOCKWISE:
            // Clockwise plates are named by the entry side and counterclockwise ones by the exit
            // side, the latter with a leading zero: side 1 gives "spinner_cw_1" or
            // "spinner_ccw_01".
            ShowBelt("spinner_cw_" + std::to_string(info->dirIn));
            IsStraight = false;
            return;
        case Image::PLATE_COUNTERCLOCKWISE:
            ShowBelt("spinner_ccw_0" + std::to_string(info->dirOut));
            IsStraight = false;
            return;
        default:
            break;
    }
    // Opposite sides differ by 2 in DIRECTION: LEFT 0 to RIGHT 2 is straight, while LEFT 0 to UP 3
    // differs by 3 and is a corner.
    IsStraight = std::abs(info->dirOut - info->dirIn) == 2;
    if (IsStraight) {
        ShowBelt("conveyer01");
    } else {
        ShowBelt("conveyer02");
        // LEFT to UP is drawn mirrored, UP to LEFT is not.
        const bool mirrored = info->dirOut == (info->dirIn + 3) % 4;
        if (beltTransform) beltTransform->SetLocalScale({1, mirrored ? -1.f : 1.f, 1});
    }
    // Each step of DIRECTION is a quarter turn, so an entry from UP, 3, turns the image by 270
    // degrees.
    if (beltTransform) beltTransform->SetLocalEulerAngles({0, 0, info->dirIn * 90.f});
    // The side is a raw number from the level text, so one outside the four openings is ignored
    // rather than used as an index.
    auto open = [this](int side) {
        if (side < 0 || side >= static_cast<int>(portals.size())) return;
        if (engine::GameObject* o = portals[static_cast<size_t>(side)].get_if()) o->SetActive(true);
    };
    if (info->Type() == ConveyorControl::TYPE::BEGIN) open(info->dirIn);
    if (info->Type() == ConveyorControl::TYPE::END) open(info->dirOut);
}

void Conveyor::SetLocalPosition(engine::Vector3 position) {
    transform().SetLocalPosition(position);
}

void Conveyor::Move(float duration) {
    if (!IsStraight || isMoving) return;
    isMoving = true;
    StartRoutine(CoMove(duration));
}

// Shifts the texture by dt / duration each frame, about one whole width in total: 60 frames of
// 1/60 s over one second add up to 1. The final reset to zero drops the last frame's overshoot, so
// it can't build up over repeated moves. A duration of zero or less skips the loop.
engine::Routine Conveyor::CoMove(float duration) {
    float remain = duration;
    while (remain > 0) {
        const float dt = engine::Time::deltaTime();
        if (engine::SpriteRenderer* sr = belt.get_if()) {
            engine::Vector2 offset = sr->material().mainTextureOffset();
            offset.x -= duration > 0 ? dt / duration : 0;
            sr->material().SetMainTextureOffset(offset);
        }
        remain -= dt;
        co_await engine::NextFrame();
    }
    if (engine::SpriteRenderer* sr = belt.get_if()) sr->material().SetMainTextureOffset({0, 0});
    isMoving = false;
}

// Asks the first light only, which stands for the rest because the setter switches them together.
// No lights reads as off.
bool Conveyor::IsLightIsOn() const {
    const engine::GameObject* first = lights.empty() ? nullptr : lights.front().get_if();
    return first && first->activeSelf();
}

void Conveyor::IsLightIsOn(bool on) {
    for (auto& light : lights)
        if (engine::GameObject* o = light.get_if()) o->SetActive(on);
}
