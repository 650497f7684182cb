#include "services/AttributionEvent.h"

#include "platform/StandIn.h"

void AttributionEvent::TrackRichEvent(const std::string& name,
                                      const std::map<std::string, std::string>& values) {
    engine::Value::Map map;
    // std::map iterates by key, so "b" then "a" is sent as "a", "b".
    for (const auto& [key, value] : values) map.Set(key, value);
    StandIn::Call("AttributionEvent::TrackRichEvent", {name, engine::Value(std::move(map))});
}

void AttributionEvent::TrackRichEventInOrder(const std::string& name,
                                      const std::vector<std::pair<std::string, std::string>>& values) {
    engine::Value::Map map;
    for (const auto& [key, value] : values) map.Set(key, value);
    StandIn::Call("AttributionEvent::TrackRichEvent", {name, engine::Value(std::move(map))});
}
