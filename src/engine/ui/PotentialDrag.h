#pragma once
// Potential-drag events: when a primary press lands on an object, the nearest object from it up
// with a component taking PointerHook::PotentialDrag gets OnInitializePotentialDrag, in the
// input phase after the press's Down (a scroll view stops its fling under a finger even when the
// press lands on a button inside it). Components that take the hook call Enable() when enabled;
// the system follows the input system's presses from then on.
#include "engine/core/Engine.h"

namespace engine {

class GameObject;

class PotentialDragSystem : public EngineSystem {
  public:
    // Makes the system (after the input system, so that it sees this frame's presses).
    static void Enable();
    void OnInput() override;

  private:
    bool wasPressed_ = false;
};

}  // namespace engine
