#pragma once
// Relays named animation events to code: an animator's event "OnReceiveEvent" with a string
// reaches EventCallback.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Value.h"

class EventDispatcher : public engine::Component {
  public:
    engine::Event<const std::string&> EventCallback;

    EventDispatcher() {
        RegisterMessage("OnReceiveEvent", [this](const engine::Value& argument) {
            OnReceiveEvent(argument.AsString().value_or(""));
        });
    }

    // Called by the animator's events.
    void OnReceiveEvent(const std::string& eventName) { EventCallback.Raise(eventName); }

    std::string TypeName() const override { return "EventDispatcher"; }
};
