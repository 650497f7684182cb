#pragma once
// The banner-height query through the device plug-in's class
// "com.larkspire.externallibwrapper.AdMobHelper". The class handle is released after every call,
// also when the call throws (the exception goes on to the caller). On the desktop the plug-in
// answers the size's height in dp on this screen × NativeInterface::ScreenDPI / 160, rounded.
#include <functional>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace Larkspire::Promotion {

class Native {
  public:
    static constexpr const char* kPluginClass = "com.larkspire.externallibwrapper.AdMobHelper";

    // The plug-in's "GetBannerHeightInPixel" with the device side's form of the size.
    static int GetBannerHeightInPixel(const sdk::AdSize& adSize);

    // The plug-in's static method as called (tests put a throwing one here); none goes back to the
    // desktop's.
    using PluginMethod = std::function<int(const std::string& method, const sdk::AdSize& size)>;
    static void SetPlugin(PluginMethod method);
    // Class handles taken and not yet released (0 between calls).
    static int OpenClassHandles();
};

}  // namespace Larkspire::Promotion
