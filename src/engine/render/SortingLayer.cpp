/*
 * Maps layer names to draw positions through one shared list, where a name's index is its
 * position. Lookup is a linear, case-sensitive scan under the registry's mutex.
 */
#include "engine/render/SortingLayer.h"

#include <mutex>

namespace engine {
namespace {

const std::vector<std::string>& BuiltIn() {
    static const std::vector<std::string> layers{"Default", "GameBoard", "Particle", "UI", "Popup"};
    return layers;
}

struct Registry {
    std::mutex mutex;
    std::vector<std::string> names = BuiltIn();
};

Registry& R() {
    static Registry r;
    return r;
}

int Find(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SortingLayer::Index(std::string_view name) {
    std::lock_guard lock(R().mutex);
    int i = Find(R().names, name);
    if (i >= 0) return i;
    // Appending leaves earlier indices unchanged; the first unknown name after the five built-ins
    // gets 5.
    R().names.emplace_back(name);
    return static_cast<int>(R().names.size()) - 1;
}

bool SortingLayer::IsKnown(std::string_view name) {
    std::lock_guard lock(R().mutex);
    return Find(R().names, name) >= 0;
}

std::vector<std::string> SortingLayer::Names() {
    std::lock_guard lock(R().mutex);
    return R().names;
}

void SortingLayer::Add(std::string_view name) {
    // Must not lock here: Index takes the same non-recursive mutex.
    Index(name);
}

void SortingLayer::Reset() {
    std::lock_guard lock(R().mutex);
    // Indices handed out for added names go stale; 5 may next mean another layer.
    R().names = BuiltIn();
}

}  // namespace engine
