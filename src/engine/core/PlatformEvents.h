#pragma once
// Events from the platform (an SDL window, or a headless input script) waiting for the frame's
// platform and input phases. Producers push; the input system takes them once per frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PlatformEvent {
    enum class Kind {
        PointerDown,  // screen pixels, origin bottom-left
        PointerMove,
        PointerUp,
        KeyDown,  // key: "Escape", "Backspace", "LeftShift", ...
        KeyUp,
        Wheel,  // position.y: wheel steps
        Pause,  // window minimised or hidden
        Resume,
        FocusGained,
        FocusLost,
        Quit,
        Resize,  // position: new size in pixels
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    int button = 0;
    std::string key;
};

class PlatformEvents {
  public:
    static void Push(PlatformEvent event);
    static std::vector<PlatformEvent> Take();
    static bool Empty();
};

}  // namespace engine
