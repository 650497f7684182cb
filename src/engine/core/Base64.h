#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    static std::string Encode(const uint8_t* data, size_t size);
    static std::string Encode(const std::vector<uint8_t>& bytes) {
        return Encode(bytes.data(), bytes.size());
    }
    static std::string Encode(std::string_view bytes) {
        return Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    // None for anything that is not canonical Base64: a length not a multiple of 4, a character
    // outside the alphabet (blanks and line breaks included), padding anywhere but at the end, or
    // bits left over in the last character.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
