#pragma once
// The scene's UI event dispatcher object. The input system delivers the UI's pointer events
// whether or not one exists; screens that expect a dispatcher in their scene make one (from the
// "EventSystem" template) when current() is none. The one enabled last is current.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class EventSystem : public Component {
  public:
    // The enabled dispatcher enabled last; none when there is none.
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "EventSystem"; }
};

}  // namespace engine
