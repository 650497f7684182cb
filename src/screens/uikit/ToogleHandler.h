#pragma once
// Shows one of two objects by the state of the toggle on its own object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ToogleHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> On;
    engine::Ref<engine::GameObject> Off;

    void Awake() override;
    // Bound to the toggle's value-changed event.
    void OnChangeState(bool isOn);

    std::string TypeName() const override { return "ToogleHandler"; }
};
