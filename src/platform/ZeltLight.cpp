#include "platform/ZeltLight.h"

#include "platform/StandIn.h"

void ZeltLight::logEvent(const std::string& name, const std::vector<engine::Value>& values) {
    StandIn::Call("ZeltLight::logEvent", {name, engine::Value(values)});
}
