/*
 * Turns raw type names into readable dotted ones through the C++ ABI demangler; the short form is
 * cut from the full one.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name if demangling fails.
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler's buffer comes from malloc; its text is already copied, and free accepts null.
    std::free(readable);
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // The last dot outside template arguments.
    int depth = 0;
    // From the right, "a.Box<b.Item>" passes the dot inside the brackets and gives "Box<b.Item>".
    for (size_t i = full.size(); i-- > 0;) {
        if (full[i] == '>') ++depth;
        if (full[i] == '<') --depth;
        if (full[i] == '.' && depth == 0) return full.substr(i + 1);
    }
    return full;
}

}  // namespace engine
