#include "services/FirebaseAnalyticsHelper.h"

#include "platform/StandIn.h"

namespace {

std::string& StoredPrefix() {
    static std::string prefix;
    return prefix;
}

}  // namespace

void FirebaseAnalyticsHelper::Prefix(const std::string& prefix) {
    StoredPrefix() = prefix;
}

const std::string& FirebaseAnalyticsHelper::Prefix() {
    return StoredPrefix();
}

void FirebaseAnalyticsHelper::LogEvent(const std::string& name) {
    StandIn::Call("FirebaseAnalyticsHelper::LogEvent", {name});
}

void FirebaseAnalyticsHelper::logEvent(const std::string& name, const std::vector<engine::Value>& ps) {
    StandIn::Call("FirebaseAnalyticsHelper::logEvent", {name, engine::Value(ps)});
}

void FirebaseAnalyticsHelper::SetUserProperty(const std::string& name, const std::string& value) {
    StandIn::Call("FirebaseAnalyticsHelper::SetUserProperty", {name, value});
}

void FirebaseAnalyticsHelper::LogTransaction(const std::string& productId, double localizedPrice,
                                             const std::string& isoCurrencyCode, const std::string& transactionId) {
    StandIn::Call("FirebaseAnalyticsHelper::LogTransaction",
                  {productId, localizedPrice, isoCurrencyCode, transactionId});
}
