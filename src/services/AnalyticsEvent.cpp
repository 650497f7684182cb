/*
 * Holds one shared event, created on first use, through which FireOnLogEvent passes names to
 * listeners.
 */
#include "services/AnalyticsEvent.h"

engine::Event<const std::string&>& AnalyticsEvent::OnLogEvent() {
    static engine::Event<const std::string&> event;
    return event;
}

void AnalyticsEvent::FireOnLogEvent(const std::string& name) {
    if (OnLogEvent().HasListeners()) OnLogEvent().Raise(name);
}
