#pragma once
// Relays named animation events to code.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class EventDispatcher : public engine::Component {
  public:
    engine::Event<const std::string&> EventCallback;

    // Called by the animator's events.
    void OnReceiveEvent(const std::string& eventName) { EventCallback.Raise(eventName); }

    std::string TypeName() const override { return "EventDispatcher"; }
};
