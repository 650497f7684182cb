#pragma once
// The event-log facade. It keeps the prefix that the level data container sets ("." and the
// data-set name); its events are a first cut that records and logs them until the event log itself
// arrives.
#include <string>
#include <vector>

#include "engine/core/Value.h"

class ZeltHelper {
  public:
    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();

    static void logEvent(const std::string& name, const std::vector<engine::Value>& values = {});
    static void startStageEvent(const std::string& stage);
    static void endStageEvent(bool success, int starCount, float narrowness);
};
