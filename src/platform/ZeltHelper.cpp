#include "platform/ZeltHelper.h"

#include "platform/StandIn.h"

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

void ZeltHelper::logEvent(const std::string& name, const std::vector<engine::Value>& values) {
    StandIn::Call("ZeltHelper::logEvent", {name, engine::Value(values)});
}

void ZeltHelper::startStageEvent(const std::string& stage) {
    StandIn::Call("ZeltHelper::startStageEvent", {stage});
}

void ZeltHelper::endStageEvent(bool success, int starCount, float narrowness) {
    StandIn::Call("ZeltHelper::endStageEvent", {success, starCount, narrowness});
}
