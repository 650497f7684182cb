#pragma once
// A top-priority input blocker (the screen lock's curtain). While any blocker is enabled on an
// active object, every pointer gesture lands on the newest blocker's object instead of the
// colliders below it, and a gesture already under way on another object is abandoned. The UI
// event system asks Active() too, so one blocker stops both kinds of input.
#include "engine/core/Component.h"

namespace engine {

class InputBlocker : public Component {
  public:
    // The blocker that wins (the one enabled last); none when input is free.
    static InputBlocker* Active();
    static bool IsBlocking() { return Active() != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
