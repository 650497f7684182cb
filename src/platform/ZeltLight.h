#pragma once
// The light event logger, first cut: each event is recorded and logged, nothing is sent.
#include <string>
#include <vector>

#include "engine/core/Value.h"

class ZeltLight {
  public:
    static void logEvent(const std::string& name, const std::vector<engine::Value>& values = {});
};
