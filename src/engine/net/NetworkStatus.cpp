/*
 * Answers whether the device has a network through one replaceable object. The default is created
 * on first use and asks the settings at each call, so changed settings take effect at once.
 */
#include "engine/net/NetworkStatus.h"

#include "engine/net/NetworkSettings.h"

namespace engine {
namespace {

std::shared_ptr<INetworkStatus> gCurrent;

}  // namespace

bool SettingNetworkStatus::IsReachable() {
    return NetworkSettings::Current().networkReachable;
}

INetworkStatus& INetworkStatus::Current() {
    if (!gCurrent) gCurrent = std::make_shared<SettingNetworkStatus>();
    return *gCurrent;
}

void INetworkStatus::Install(std::shared_ptr<INetworkStatus> status) {
    gCurrent = std::move(status);
}

}  // namespace engine
