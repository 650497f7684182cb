#include "services/FirebaseAnalyticsHelper.h"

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
