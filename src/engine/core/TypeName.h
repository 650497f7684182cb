#pragma once
// A type's full name as log lines and generated object names show it: namespaces joined by "."
// ("OrvModule.Utility.SpriteCacheManager"), and its short name without them.
#include <string>
#include <typeinfo>

namespace engine {

std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
