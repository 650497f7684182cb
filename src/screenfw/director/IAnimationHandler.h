#pragma once
// How a popup of the scene director opens and closes: each routine ends with its animation.
#include "engine/core/Routine.h"

namespace OrvModule::SceneDirector {

class IAnimationHandler {
  public:
    virtual ~IAnimationHandler() = default;
    virtual engine::Routine CoShowAnimation() = 0;
    virtual engine::Routine CoHideAnimation() = 0;
};

// Which way a director popup moves.
enum class DIRECTION { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4, RANDOM = 5 };

}  // namespace OrvModule::SceneDirector
