/*
 * Keeps the enabled event systems in the order they were enabled, the current one at the back. The
 * list holds Refs, and entries whose object is gone are erased whenever it is read or changed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
namespace {

std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
    return list.empty() ? nullptr : list.back().get_if();
}

void EventSystem::OnEnable() {
    // Taking itself out first prevents a duplicate entry and moves one already listed to the back.
    OnDisable();
    Enabled().emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& e) { return !e || e.get_if() == this; });
}

}  // namespace engine
