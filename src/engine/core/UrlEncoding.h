#pragma once
// Form-style URL escaping of UTF-8 text: a blank becomes "+", letters, digits and "-_.!*()" stay,
// every other byte becomes "%" and two lower-case hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UrlEncoding {
  public:
    static std::string Escape(std::string_view text);
    // "+" reads as a blank; a broken "%" sequence is none.
    static std::optional<std::string> Unescape(std::string_view text);
};

}  // namespace engine
