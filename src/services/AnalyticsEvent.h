#pragma once
// A named analytics event raised by game code that must not depend on the analytics service.
#include <string>

#include "engine/core/Event.h"

class AnalyticsEvent {
  public:
    static engine::Event<const std::string&>& OnLogEvent();
    // Raises OnLogEvent when anyone listens.
    static void FireOnLogEvent(const std::string& name);
};
