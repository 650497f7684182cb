/*
 * Maps lower-cased names to factories in one static registry; calls that take a name lower it
 * first, so "Tile" and "TILE" reach the same entry. Instantiate looks the factory up and calls it
 * through Guard.
 */
#include "engine/core/Templates.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::map<std::string, Templates::Factory>& Registry() {
    static std::map<std::string, Templates::Factory> registry;
    return registry;
}

}  // namespace

void Templates::Register(std::string_view name, Factory factory) {
    // A name already registered gets the new factory in place of the old.
    Registry()[Lower(name)] = std::move(factory);
}
bool Templates::Has(std::string_view name) {
    return Registry().count(Lower(name)) != 0;
}
void Templates::Unregister(std::string_view name) {
    Registry().erase(Lower(name));
}
void Templates::Clear() {
    Registry().clear();
}

Ref<GameObject> Templates::Instantiate(std::string_view name, Transform* parent) {
    auto it = Registry().find(Lower(name));
    if (it == Registry().end()) {
        Log::Error("Templates.Instantiate : no template named '" + std::string(name) + "'");
        return {};
    }
    Ref<GameObject> made;
    // A copy, so a factory that unregisters or replaces its own template does not destroy itself
    // while running.
    Factory factory = it->second;
    Guard("template '" + std::string(name) + "'", [&] { made = factory(parent); });
    return made;
}

}  // namespace engine
