#pragma once
// What the engine reports about the machine it runs on.
#include <optional>
#include <string>

namespace engine {

class SystemInfo {
  public:
    // The device model: a configured text when set, else the system's name and machine type
    // ("Linux x86_64").
    static std::string DeviceModel();
    static void SetDeviceModel(std::optional<std::string> model);

    // The renderer that draws the frames: SDL's renderer name once a window or offscreen target is
    // made ("software", "opengl", ...), "headless" before and without one.
    static std::string graphicsDeviceName();
    static void SetGraphicsDeviceName(std::optional<std::string> name);

    // The platform's name ("Linux") and the query the back-key code asks: "Android or the editor".
    // The desktop answers true, so the back key (Escape, Backspace) works as on a phone.
    static std::string platformName();
    static bool IsAndroidOrEditor() { return true; }
};

}  // namespace engine
