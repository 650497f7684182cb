#pragma once
// A top-priority input blocker (the screen lock's curtain). While any blocker is enabled on an
// active object, every pointer gesture lands on the newest blocker's object instead of the
// colliders below it, and a gesture already under way on another object is abandoned. The UI
// event system asks Active() too, so one blocker stops both kinds of input.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class InputBlocker : public Component {
  public:
    // The blocker with the highest priority wins, the newest among equals: a system dialog
    // stays above the screen lock whichever came first.
    int priority = 0;
    // A modal blocker is a dialog, not a curtain: the UI under its own object still takes the
    // pointer, and the keys are its alone (none reaches polling while it is the active blocker).
    bool modal = false;
    std::function<void(const std::string& key)> onKeyUp;

    // The blocker that wins (the one enabled last); none when input is free.
    static InputBlocker* Active();
    static bool IsBlocking() { return Active() != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
