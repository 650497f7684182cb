#pragma once
// The base of every pooled board view. A view owns no game state: its layer takes it from the pool
// by template name, configures it, and gives it back when the layer changes or goes.
#include <string>

#include "engine/core/BoxCollider.h"
#include "engine/core/Transform.h"
#include "modules/pool/LSRecycler.h"

class Entity : public LSRecycler {
  public:
    // Cached when the view is created.
    engine::Transform* MyTransform = nullptr;
    // The touch area.
    engine::BoxCollider* BC = nullptr;

    void Awake() override { MyTransform = &transform(); }
    std::string TypeName() const override { return "Entity"; }
};
