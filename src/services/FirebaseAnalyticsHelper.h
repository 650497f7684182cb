#pragma once
// The analytics helper. For now it only keeps the data-set suffix ("." and the set's name) that it
// will append to its version user properties.
#include <string>

class FirebaseAnalyticsHelper {
  public:
    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();
};
