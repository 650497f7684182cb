/*
 * Keeps one process-wide initialised flag and records Init and ActivateApp through StandIn.
 */
#include "services/SocialSdk.h"

#include "platform/StandIn.h"

namespace {
bool initialized = false;
}

bool SocialSdk::IsInitialized() {
    return initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    StandIn::Call("SocialSdk::Init");
    // Set before the callback runs, so IsInitialized() is already true inside it.
    initialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    StandIn::Call("SocialSdk::ActivateApp");
}

void SocialSdk::Reset() {
    initialized = false;
}
