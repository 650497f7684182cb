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
};

}  // namespace engine
