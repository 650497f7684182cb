#pragma once
// The analytics helper, first cut until the analytics gateway: it keeps the data-set suffix ("."
// and the set's name) that it will append to its version user properties; its events are
// recorded and logged as stand-in calls.
#include <string>
#include <vector>

#include "engine/core/Value.h"

class FirebaseAnalyticsHelper {
  public:
    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();
    // An event without parameters.
    static void LogEvent(const std::string& name);
    // An event with its values in order, as the event log hands it over.
    static void logEvent(const std::string& name, const std::vector<engine::Value>& ps);
    // A user property with its text value.
    static void SetUserProperty(const std::string& name, const std::string& value);
    // The engine analytics' report of one store transaction.
    static void LogTransaction(const std::string& productId, double localizedPrice, const std::string& isoCurrencyCode,
                               const std::string& transactionId);
};
