/*
 * Holds the one device plug-in of the process behind a mutex and makes the desktop one at the
 * first request. Callers get a shared pointer, so a plug-in they hold outlives its replacement by
 * Install.
 */
#include "sdk/device/DevicePlugin.h"

#include <mutex>

#include "sdk/device/LinuxDevicePlugin.h"

namespace sdk {
namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<DevicePlugin> plugin;
};

Slot& Installed() {
    static Slot slot;
    return slot;
}

}  // namespace

std::shared_ptr<DevicePlugin> DevicePlugin::Current() {
    std::lock_guard lock(Installed().mutex);
    if (!Installed().plugin) Installed().plugin = std::make_shared<LinuxDevicePlugin>();
    return Installed().plugin;
}

void DevicePlugin::Install(std::shared_ptr<DevicePlugin> plugin) {
    std::lock_guard lock(Installed().mutex);
    Installed().plugin = std::move(plugin);
}

}  // namespace sdk
