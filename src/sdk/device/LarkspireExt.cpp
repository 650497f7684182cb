/*
 * Forwards the rotation-lock question to an installed plug-in. Install puts a desktop one in place
 * of nullptr, so the pointer can be called without a check.
 */
#include "sdk/device/LarkspireExt.h"

namespace sdk {
namespace {
std::shared_ptr<ILarkspireExt>& Current() {
    static std::shared_ptr<ILarkspireExt> plugin = std::make_shared<DesktopLarkspireExt>();
    return plugin;
}
}  // namespace

bool LarkspireExt::isRotationLock() {
    return Current()->isRotationLock();
}

void LarkspireExt::Install(std::shared_ptr<ILarkspireExt> plugin) {
    Current() = plugin ? std::move(plugin) : std::make_shared<DesktopLarkspireExt>();
}

}  // namespace sdk
