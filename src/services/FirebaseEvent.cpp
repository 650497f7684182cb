/*
 * The event lives inside the accessor, so it is built on first use and stays shared by callers.
 */
#include "services/FirebaseEvent.h"

engine::Event<const std::string&>& FirebaseEvent::OnLogEvent() {
    static engine::Event<const std::string&> event;
    return event;
}

void FirebaseEvent::FireOnLogEvent(const std::string& eventName) {
    if (OnLogEvent().HasListeners()) OnLogEvent().Raise(eventName);
}
