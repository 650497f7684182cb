#pragma once
// The view of one belt cell: a straight belt, a corner or a quarter of a turning plate, the openings
// at a line's entrance and exit, and lights that show while a piece comes in.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "obstacles/ConveyorControl.h"

namespace engine {
class SpriteRenderer;
}
class PanelTracker;

class Conveyor : public Entity {
  public:

    // Set in the template: the belt image, one opening per side (by DIRECTION) and the lights.
    engine::Ref<engine::SpriteRenderer> belt;
    std::array<engine::Ref<engine::GameObject>, 4> portals;
    std::vector<engine::Ref<engine::GameObject>> lights;
    std::optional<ConveyorControl::Info> conveyorInfo;
    bool isMoving = false;
    // Entry and exit on opposite sides; only such belts scroll.
    bool IsStraight = false;
    PanelTracker* PT = nullptr;

    void Awake() override;
    void Release() override;
    void Reset() override;

    // An empty text draws nothing.
    void SetConveyorInfo(const std::string& text);
    void UpdatePanel(const ConveyorControl::Info* info);
    void SetLocalPosition(engine::Vector3 position);
    // Scrolls a straight belt for `duration` seconds; a scroll already running goes on alone.
    void Move(float duration);
    bool IsLightIsOn() const;
    void IsLightIsOn(bool on);
    // The belt's sprite name as last drawn; empty when nothing is drawn.
    const std::string& BeltSprite() const { return beltSprite; }

    std::string TypeName() const override { return "Conveyor"; }

  private:
    engine::Routine CoMove(float duration);
    void ShowBelt(const std::string& name);
    std::string beltSprite;
};
