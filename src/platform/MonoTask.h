#pragma once
// The task runner's component, on the persistent object "TaskRunner": every delayed call and
// runner routine is owned by it, so they survive scene loads.
#include "engine/core/Component.h"

class MonoTask : public engine::Component {
  public:
    std::string TypeName() const override { return "MonoTask"; }
};
