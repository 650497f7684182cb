#pragma once
// The light event log: plain events, usable before any scene object exists. It forwards to a
// logger that the registered factory makes on first use.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "platform/ILogger.h"

class ZeltLight {
  public:
    using Factory = std::function<std::unique_ptr<ILoggerLight>()>;

    static Factory& CreateInstance();
    static void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps = {});
    static void Prefix(const std::string& prefix);

    // Drops the logger and the factory (tests).
    static void Reset();

  private:
    static ILoggerLight* Logger();
};
