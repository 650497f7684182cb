#pragma once
// ads.log in the data folder: one JSON line per call into the network and per event it raises,
// {"frame", "format", "unit", "event", ...}. Written from the main thread and the network's
// thread alike; a write that fails is reported once and the line dropped.
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class AdsLog {
  public:
    // By default <data folder>/ads.log, resolved at every write.
    explicit AdsLog(std::filesystem::path file = {});

    // {"frame", "format", "unit", "event"} and then the extra members in their order.
    void Write(int64_t frame, AdFormat format, const std::string& unit, const std::string& event,
               const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
    // A line of no ad: {"frame", "event"} and the extras.
    void Write(int64_t frame, const std::string& event,
               const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

  private:
    void Append(const nlohmann::ordered_json& line);
    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
};

}  // namespace sdk
