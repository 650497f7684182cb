#pragma once
#include <cstdint>
#include <string_view>

namespace OrvModule::Security::Extension {

class StringExtension {
  public:
    // djb2 over the UTF-16 code units of the text, wrapping modulo 2^64.
    static uint64_t Hashing(std::string_view str);
};

}  // namespace OrvModule::Security::Extension
