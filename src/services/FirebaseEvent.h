#pragma once
// A one-event relay: the play page hands plain event names to the director without depending on
// the analytics service.
#include <string>

#include "engine/core/Event.h"

class FirebaseEvent {
  public:
    static engine::Event<const std::string&>& OnLogEvent();
    // Raises OnLogEvent when anyone listens.
    static void FireOnLogEvent(const std::string& eventName);
};
