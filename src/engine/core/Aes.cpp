/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. Encrypt and Decrypt check
 * the input's length and then share Run, which reports any refusal as none. Encrypt turns that
 * into an exception, while Decrypt passes it on, since unsuitable cipher text is an expected
 * outcome there.
 */
#include "engine/core/Aes.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The context is freed by its deleter on every path, including the early returns in Run.
Context NewContext() {
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::bad_alloc();
    return ctx;
}

// One pass of the cipher; none when OpenSSL refuses (for decryption: bad padding).
std::optional<std::vector<uint8_t>> Run(bool encrypt, const std::vector<uint8_t>& in,
                                        const Aes128Cbc::Block& key, const Aes128Cbc::Block& iv,
                                        Aes128Cbc::Padding padding) {
    Context ctx = NewContext();
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // EVP pads by default, so only None needs a call, and it has to follow the init.
    if (padding == Aes128Cbc::Padding::None && EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return std::nullopt;
    // EVP takes lengths as int; the 32 spared bytes leave room for the extra block in the output.
    if (in.size() > static_cast<size_t>(INT32_MAX) - 32) return std::nullopt;
    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32.
    std::vector<uint8_t> out(in.size() + 16);
    int written = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Writes the last block after what the update produced; when decrypting with padding, it is
    // also the step that checks it.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

std::vector<uint8_t> Aes128Cbc::Encrypt(const std::vector<uint8_t>& plain, const Block& key, const Block& iv,
                                        Padding padding) {
    if (padding == Padding::None && plain.size() % 16 != 0)
        throw std::invalid_argument("AES-128-CBC without padding needs whole blocks");
    auto out = Run(true, plain, key, iv, padding);
    if (!out) throw std::runtime_error("AES-128-CBC encryption failed");
    return std::move(*out);
}

std::optional<std::vector<uint8_t>> Aes128Cbc::Decrypt(const std::vector<uint8_t>& cipher, const Block& key,
                                                       const Block& iv, Padding padding) {
    if (cipher.size() % 16 != 0) return std::nullopt;
    if (cipher.empty()) {
        // PKCS#7 always adds at least one byte, so even an empty plain text encrypts to a full
        // block and empty cipher text cannot be valid.
        if (padding == Padding::Pkcs7) return std::nullopt;
        return std::vector<uint8_t>{};
    }
    return Run(false, cipher, key, iv, padding);
}

}  // namespace engine
