#pragma once
// What a headless player needs from the running lesson: the move its step asks for, and the step
// as the JSON lines show it.
#include <string>

#include <nlohmann/json.hpp>

#include "modules/tools/Point.h"

struct TutorialMove {
    enum class Kind { None, Swap, Tap, Press } kind = Kind::None;
    Point from, to;     // Swap: board cells (x column, y row from the bottom); Tap: from
    std::string press;  // Press: "next", "skip", "ok", "hammer", ...
};

class TutorialDriver {
  public:
    // The move the running lesson step asks autoplay to make; Kind::None when no step runs or
    // the step waits (autoplay then plays as before).
    static TutorialMove AutoplayMove();
    // {"index":I,"step":S} of the running step (numbered as in the lesson table), or null.
    static nlohmann::json LineState();
};
