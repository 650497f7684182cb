#pragma once
// UTF-8 and UTF-16 code units, surrogate pairs included.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Utf {
  public:
    // None for invalid UTF-8 (bad or truncated sequences, overlong forms, surrogates, > U+10FFFF).
    static std::optional<std::u16string> ToUtf16(std::string_view utf8);
    // None for an unpaired surrogate.
    static std::optional<std::string> ToUtf8(std::u16string_view utf16);
    // For names and hashes that must not fail: invalid sequences become U+FFFD.
    static std::u16string ToUtf16Lossy(std::string_view utf8);
};

}  // namespace engine
