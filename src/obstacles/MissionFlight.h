#pragma once
// The goal item a broken obstacle sends to its widget: counted at once when the level shows the goal
// unmet, then flown from where it broke; on arrival the obstacle shows its effect at the widget and
// the goal's count is announced. Nothing for a goal that is not open, and nothing on arrival once the
// level has gone.
#include <functional>
#include <string>

#include "engine/core/Math.h"

class GameManager;

namespace Obstacles {

void FlyMissionItem(GameManager& gm, const std::string& key, engine::Vector3 start,
                    std::function<void(engine::Vector3 widget)> atWidget);

}  // namespace Obstacles
