#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "platform/StandIn.h"
#include "platform/TaskManager.h"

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

bool AdManager::IsPossibleToShowVideo() const {
    bool ready = false;
    if (videoReady) {
        ready = *videoReady;
    } else {
        auto settings = engine::Resources::LoadSettings("Ads");
        if (auto it = settings.find("videoReady"); it != settings.end() && it->is_boolean())
            ready = it->get<bool>();
    }
    StandIn::Call("AdManager::IsPossibleToShowVideo", {}, ready);
    return ready;
}

void AdManager::ShowVideo(const std::string& zone, std::function<void(bool)> onClose, int level) {
    const bool earned = IsPossibleToShowVideo() && videoResult;
    StandIn::Call("AdManager::ShowVideo", {zone, level}, earned);
    TaskManager::DoNextFrame([onClose = std::move(onClose), earned] {
        if (onClose) onClose(earned);
    });
}
