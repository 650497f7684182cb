#pragma once
// The maker's device plug-in, as far as the screens ask it: whether the system's rotation lock is
// on. The desktop has no such lock and answers false; tests install a fake, which may throw as a
// plug-in that is missing would.
#include <memory>

namespace sdk {

class ILarkspireExt {
  public:
    virtual ~ILarkspireExt() = default;
    virtual bool isRotationLock() = 0;
};

class DesktopLarkspireExt : public ILarkspireExt {
  public:
    bool isRotationLock() override { return false; }
};

class LarkspireExt {
  public:
    // The installed plug-in's answer; exceptions pass to the caller.
    static bool isRotationLock();
    // None: the desktop one.
    static void Install(std::shared_ptr<ILarkspireExt> plugin);
};

}  // namespace sdk
