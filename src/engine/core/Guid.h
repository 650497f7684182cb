#pragma once
// Random (version 4) GUIDs as text: 36 lower-case characters, 8-4-4-4-12, from cryptographic random
// bytes.
#include <string>

namespace engine {

class Guid {
  public:
    static std::string NewV4();
    // True for the 36-character hyphenated form with the version 4 and RFC 4122 variant bits.
    static bool IsV4Text(const std::string& text);
};

}  // namespace engine
