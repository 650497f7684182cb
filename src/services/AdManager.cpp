#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/StandIn.h"

AdManager& AdManager::Instance() {
    static AdManager manager;
    return manager;
}

void AdManager::Run(int runMode) {
    StandIn::Call("AdManager::Run", {runMode}, !running);
    if (running) return;
    running = true;
    mode = runMode;
}

void AdManager::Stop() {
    StandIn::Call("AdManager::Stop");
    if (!running) engine::Log::Warning("AdManager.Stop : not running");
    running = false;
}

void AdManager::SkipInterstitial(float seconds) {
    StandIn::Call("AdManager::SkipInterstitial", {seconds});
    skipUntil = engine::Time::realtimeSinceStartup() + seconds;
}

void AdManager::Reset() {
    *this = AdManager{};
}
