#pragma once
// The device stand-in. The advertising id splits players between level data sets, so it must stay
// the same across runs: a configured id wins, else FLOE_ADVERTISING_ID, else a random UUID made once
// and kept in the preferences store.
#include <optional>
#include <string>

namespace sdk {

class Device {
  public:
    static constexpr const char* kAdvertisingIdKey = "DEVICE_ADVERTISING_ID";

    // The configured id (from the game's settings or a test); none forgets it.
    static void SetAdvertisingIdSetting(std::optional<std::string> id);
    static std::string AdvertisingId();
};

}  // namespace sdk
