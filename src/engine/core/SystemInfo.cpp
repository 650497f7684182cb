/*
 * Reports the system through uname and the renderer from a stored name. The stored texts share one
 * mutex, and getters hand out copies, so a later set leaves a string already returned unchanged.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>

#include <mutex>

namespace engine {
namespace {

struct InfoState {
    std::mutex mutex;
    std::optional<std::string> model;
    std::optional<std::string> graphics;
};

InfoState& State() {
    static InfoState state;
    return state;
}

}  // namespace

std::string SystemInfo::DeviceModel() {
    {
        // The lock ends with this block, so uname runs outside it.
        std::lock_guard lock(State().mutex);
        if (State().model) return *State().model;
    }
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.machine;
}

void SystemInfo::SetDeviceModel(std::optional<std::string> model) {
    std::lock_guard lock(State().mutex);
    State().model = std::move(model);
}

std::string SystemInfo::graphicsDeviceName() {
    std::lock_guard lock(State().mutex);
    // An empty optional brings the fallback back, while a set but empty text is returned as it is.
    return State().graphics ? *State().graphics : std::string("headless");
}

void SystemInfo::SetGraphicsDeviceName(std::optional<std::string> name) {
    std::lock_guard lock(State().mutex);
    State().graphics = std::move(name);
}

std::string SystemInfo::platformName() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return name.sysname;
}

}  // namespace engine
