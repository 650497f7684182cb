#include "platform/ZeltHelper.h"

namespace {

std::string& StoredPrefix() {
    static std::string prefix;
    return prefix;
}

}  // namespace

void ZeltHelper::Prefix(const std::string& prefix) {
    StoredPrefix() = prefix;
}

const std::string& ZeltHelper::Prefix() {
    return StoredPrefix();
}
