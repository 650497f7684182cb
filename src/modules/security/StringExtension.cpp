/*
 * Hashes text by its UTF-16 code units; "a" gives 5381 * 33 + 97 = 177670.
 */
#include "modules/security/StringExtension.h"

#include "engine/core/Utf.h"

namespace OrvModule::Security::Extension {

uint64_t StringExtension::Hashing(std::string_view str) {
    uint64_t h = 5381;
    for (char16_t c : engine::Utf::ToUtf16Lossy(str)) h = h * 33 + c;
    return h;
}

}  // namespace OrvModule::Security::Extension
