#pragma once
// AES-128 in CBC mode (OpenSSL EVP), with PKCS#7 padding or none; a fresh context per call.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Aes128Cbc {
  public:
    using Block = std::array<uint8_t, 16>;

    enum class Padding { Pkcs7, None };

    // Without padding the plain text must be whole blocks (else std::invalid_argument).
    static std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, const Block& key, const Block& iv,
                                        Padding padding = Padding::Pkcs7);
    // None when the cipher text is not whole blocks or its padding is wrong (usually a wrong key).
    // Without padding an empty cipher text gives an empty plain text.
    static std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& cipher, const Block& key,
                                                       const Block& iv, Padding padding = Padding::Pkcs7);
};

}  // namespace engine
