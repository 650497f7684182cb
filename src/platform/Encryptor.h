#pragma once
// The control center's text cipher: AES-128-CBC over the UTF-8 bytes of the text, with a padding
// of our own counted in UTF-16 code units (n characters of code n), zero fill by the cipher layer
// to the block, and Base64 as the text form. Key and IV are the same 16 bytes, the "protocolKey"
// of assets/settings/ControlCenter.json, which the service shares. Key = IV makes equal texts
// encrypt equally: this is obfuscation for the service's format, the protection is TLS.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Larkspire {

// A text that does not decrypt: not Base64, not whole blocks, empty, or a padding count larger
// than the text. Also Encrypt without a usable key.
class EncryptorError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Encryptor {
  public:
    using Bytes = std::vector<uint8_t>;

    // With the protocol key as key and IV.
    static std::string Encrypt(std::string_view s);
    static std::string Decrypt(std::string_view s);
    // With a key and IV of 16 bytes each (others raise).
    static std::string Encrypt(std::string_view s, const Bytes& key, const Bytes& iv);
    static std::string Decrypt(std::string_view s, const Bytes& key, const Bytes& iv);

    // The text's UTF-16 code units followed by n units of code n, n = 16 - length mod 16.
    static std::u16string PKCS7_Pad(std::string_view val);
    // Drops as many units as the last one's code (0 drops none); a length off 16 only asserts.
    static std::string PKCS7_UnPad(const std::u16string& val);

    // Base64 of, for each UTF-16 unit of text, its low 8 bits after XOR with the key's unit at
    // i mod the key's length.
    static std::string EncodeWithKey(std::string_view text, std::string_view key);

    // The protocol key's bytes: none unless the setting is exactly 16 ASCII characters. Read once.
    static const std::optional<std::array<uint8_t, 16>>& ProtocolKey();
    // Tests: a key text of their own (none: read the setting again on next use).
    static void SetProtocolKey(std::optional<std::string> keyText);
};

}  // namespace Larkspire
