#pragma once
// AES-128 in CBC mode with PKCS#7 padding (OpenSSL EVP).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Aes128Cbc {
  public:
    using Block = std::array<uint8_t, 16>;

    static std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, const Block& key, const Block& iv);
    // None when the cipher text is not whole blocks or its padding is wrong (usually a wrong key).
    static std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& cipher, const Block& key,
                                                       const Block& iv);
};

}  // namespace engine
