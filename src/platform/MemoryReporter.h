#pragma once
// Writes each notice of the device plug-in that the system asks the app to trim its memory to the
// engine's log. Registered once as the plug-in's memory listener; the plug-in may call from any
// thread, so the line is written on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/device/DevicePlugin.h"

namespace Larkspire {

class MemoryReporter : public sdk::MemoryListener {
  public:
    // Registers the one reporter with the installed plug-in; a second call only warns.
    static void StartReporting();
    // The registered reporter; none until started.
    static MemoryReporter* mr();

    // `pss`: the app's memory in megabytes, as the plug-in reports it.
    void onTrimMemory(int level, int64_t pss) override;

    // Forgets the reporter (tests; the plug-in keeps what it was given).
    static void Reset();
};

}  // namespace Larkspire
