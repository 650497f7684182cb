#pragma once
// AES of a text for the secure preferences file. The key (also the IV) is a setting of 16
// printable ASCII characters; it obfuscates the file, it does not protect it, and it is never
// written to the log.
#include <optional>
#include <string>
#include <string_view>

namespace OrvModule::Security {

class Crypto {
  public:
    // False (and no key) unless the text is exactly 16 printable ASCII characters.
    static bool SetKeyIV(std::optional<std::string> keyIV);
    static bool HasKey();

    // Base64(AES-128-CBC-PKCS7(UTF-8 of the text)). Needs a key.
    static std::string EncryptWithAES(std::string_view dataText);
    // None, with the reason, when the text is not Base64 or does not decrypt with the key.
    static std::optional<std::string> DecryptWithAES(std::string_view base64Encrypted,
                                                     std::string* reason = nullptr);
};

}  // namespace OrvModule::Security
