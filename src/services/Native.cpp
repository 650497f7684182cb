/*
 * Answers how many pixels high a banner is, by asking a replaceable plug-in function or, with none
 * set, by computing it from the screen. One process-wide State holds that function and the count
 * of open handles, which ClassHandle keeps in step by its lifetime.
 */
#include "services/Native.h"

#include "engine/core/Screen.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"

namespace Larkspire::Promotion {
namespace {

struct State {
    Native::PluginMethod plugin;
    int openHandles = 0;
};

State& S() {
    static State state;
    return state;
}

// The plug-in class's handle for one call.
class ClassHandle {
  public:
    // The name is not used here; only the count matters. Copying is deleted because a copy's
    // destructor would lower the count twice.
    explicit ClassHandle(const char* /*name*/) { ++S().openHandles; }
    ~ClassHandle() { --S().openHandles; }
    ClassHandle(const ClassHandle&) = delete;
    ClassHandle& operator=(const ClassHandle&) = delete;

    int CallStaticInt(const std::string& method, const sdk::AdSize& size) const {
        // An empty function means no plug-in is set, and method is then ignored.
        if (S().plugin) return S().plugin(method, size);
        return size.HeightInPixels(NativeInterface::ScreenDPI(), engine::Screen::width(), engine::Screen::height());
    }
};

}  // namespace

int Native::GetBannerHeightInPixel(const sdk::AdSize& adSize) {
    int height = 0;
    {
        // The inner block ends the handle's life before the log line is written.
        ClassHandle helper(kPluginClass);
        height = helper.CallStaticInt("GetBannerHeightInPixel", adSize);
    }
    Larkspire::Diagnostics::Debugger::Log("NativeInterface.GetBannerHeightInPixel : " + adSize.ToString() +
                                          " => " + std::to_string(height));
    return height;
}

void Native::SetPlugin(PluginMethod method) {
    S().plugin = std::move(method);
}

int Native::OpenClassHandles() {
    return S().openHandles;
}

}  // namespace Larkspire::Promotion
