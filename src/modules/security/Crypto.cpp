/*
 * Holds one 16-byte block for the whole process and runs text through AES-128-CBC and Base64 with
 * it. SetKeyIV has to succeed before either direction works: EncryptWithAES throws
 * std::logic_error without a block, while DecryptWithAES returns none and names the step that
 * failed.
 */
#include "modules/security/Crypto.h"

#include <stdexcept>

#include "engine/core/Aes.h"
#include "engine/core/Base64.h"

namespace OrvModule::Security {
namespace {

std::optional<engine::Aes128Cbc::Block>& KeyIV() {
    static std::optional<engine::Aes128Cbc::Block> key;
    return key;
}

void Reason(std::string* reason, const char* why) {
    if (reason) *reason = why;
}

}  // namespace

bool Crypto::SetKeyIV(std::optional<std::string> keyIV) {
    // The old key goes first, so a rejected text leaves no key rather than the previous one.
    KeyIV().reset();
    if (!keyIV || keyIV->size() != 16) return false;
    engine::Aes128Cbc::Block block{};
    for (size_t i = 0; i < 16; ++i) {
        char c = (*keyIV)[i];
        // Bytes from 0x80 up fail here too: as negative values where char is signed, as values
        // above 0x7E where it is not.
        if (c < 0x20 || c > 0x7E) return false;
        block[i] = static_cast<uint8_t>(c);
    }
    KeyIV() = block;
    return true;
}

bool Crypto::HasKey() {
    return KeyIV().has_value();
}

std::string Crypto::EncryptWithAES(std::string_view dataText) {
    if (!KeyIV()) throw std::logic_error("Crypto: no key");
    std::vector<uint8_t> plain(dataText.begin(), dataText.end());
    return engine::Base64::Encode(engine::Aes128Cbc::Encrypt(plain, *KeyIV(), *KeyIV()));
}

std::optional<std::string> Crypto::DecryptWithAES(std::string_view base64Encrypted, std::string* reason) {
    if (!KeyIV()) {
        Reason(reason, "no key");
        return std::nullopt;
    }
    auto cipher = engine::Base64::Decode(base64Encrypted);
    if (!cipher) {
        Reason(reason, "not Base64");
        return std::nullopt;
    }
    auto plain = engine::Aes128Cbc::Decrypt(*cipher, *KeyIV(), *KeyIV());
    if (!plain) {
        Reason(reason, "does not decrypt with the key");
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

}  // namespace OrvModule::Security
