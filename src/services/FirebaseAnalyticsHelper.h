#pragma once
// The analytics helper. It keeps the data-set suffix ("." and the set's name) that it will append
// to its version user properties; its events are a first cut, recorded and logged.
#include <string>

class FirebaseAnalyticsHelper {
  public:
    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();
    // An event without parameters.
    static void LogEvent(const std::string& name);
};
