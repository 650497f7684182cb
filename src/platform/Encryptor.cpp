/*
 * Encrypts and decrypts text for the control center, and offers a separate XOR encoding that
 * shares none of the cipher steps. Encryption pads the text in UTF-16 units, converts it to UTF-8,
 * fills it with zero bytes to whole blocks, runs AES and writes Base64; decryption undoes these
 * steps in exactly the reverse order, so a change on one side needs its match on the other. The
 * overloads without a key use the protocol key, which is read on first use and cached until
 * SetProtocolKey clears it.
 */
#include "platform/Encryptor.h"

#include "engine/core/Aes.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf.h"
#include "platform/Debugger.h"

namespace Larkspire {
namespace {

using Block = engine::Aes128Cbc::Block;

struct KeyState {
    // Kept apart from key so that a missing or unusable key is remembered too, and the settings
    // are not loaded again on each call.
    bool read = false;
    std::optional<std::string> override;
    std::optional<Block> key;
};

KeyState& State() {
    static KeyState state;
    return state;
}

// Exactly 16 ASCII characters; none else. The text itself is never logged.
std::optional<Block> KeyFromText(const std::string& text) {
    if (text.size() != 16) return std::nullopt;
    Block block{};
    for (size_t i = 0; i < 16; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) return std::nullopt;
        block[i] = c;
    }
    return block;
}

Block ToBlock(const Encryptor::Bytes& bytes, const char* what) {
    // Must come before the copy, since the block has room for exactly 16 bytes; what only names
    // the culprit in the error.
    if (bytes.size() != 16) throw EncryptorError(std::string("Encryptor: the ") + what + " must be 16 bytes");
    Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

std::string EncryptWith(std::string_view s, const Block& key, const Block& iv) {
    const std::u16string padded = Encryptor::PKCS7_Pad(s);
    auto utf8 = engine::Utf::ToUtf8(padded);
    if (!utf8) throw EncryptorError("Encryptor: the text is not valid UTF-8");
    // The padding counts UTF-16 units, so the bytes can miss a block boundary. "abc" gets 13 units
    // and makes 16 bytes, needing no fill; "é" gets 15 units but makes 2 + 15 = 17 bytes, which
    // are filled to 32.
    std::vector<uint8_t> bytes(utf8->begin(), utf8->end());
    // The cipher layer fills the last block with zero bytes (only non-ASCII text needs it).
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    // Padding::None because the bytes already form whole blocks; another padding mode would append
    // a block that DecryptWith does not expect.
    return engine::Base64::Encode(
        engine::Aes128Cbc::Encrypt(bytes, key, iv, engine::Aes128Cbc::Padding::None));
}

std::string DecryptWith(std::string_view s, const Block& key, const Block& iv) {
    auto cipher = engine::Base64::Decode(s);
    if (!cipher) throw EncryptorError("Encryptor: the text is not Base64");
    if (cipher->size() % 16 != 0) throw EncryptorError("Encryptor: the cipher text is not whole blocks");
    auto plain = engine::Aes128Cbc::Decrypt(*cipher, key, iv, engine::Aes128Cbc::Padding::None);
    if (!plain) throw EncryptorError("Encryptor: the cipher text does not decrypt");
    // The whole text at once; the cipher layer's zero fill goes before the padding is read, so a
    // text with characters outside ASCII keeps its last ones.
    while (!plain->empty() && plain->back() == 0) plain->pop_back();
    // Padding units have codes 1 to 16, never 0, so the trimming above stops at them and zero
    // characters at the end of the text itself survive.
    const std::u16string text = engine::Utf::ToUtf16Lossy(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    return Encryptor::PKCS7_UnPad(text);
}

const Block& RequireKey() {
    // The returned reference points into the cached state and is good only until the next
    // SetProtocolKey.
    const auto& key = Encryptor::ProtocolKey();
    if (!key) throw EncryptorError("Encryptor: no protocol key (16 ASCII characters) is set");
    return *key;
}

}  // namespace

std::string Encryptor::Encrypt(std::string_view s) {
    const Block& key = RequireKey();
    return EncryptWith(s, key, key);
}

std::string Encryptor::Decrypt(std::string_view s) {
    const Block& key = RequireKey();
    return DecryptWith(s, key, key);
}

std::string Encryptor::Encrypt(std::string_view s, const Bytes& key, const Bytes& iv) {
    return EncryptWith(s, ToBlock(key, "key"), ToBlock(iv, "IV"));
}

std::string Encryptor::Decrypt(std::string_view s, const Bytes& key, const Bytes& iv) {
    return DecryptWith(s, ToBlock(key, "key"), ToBlock(iv, "IV"));
}

std::u16string Encryptor::PKCS7_Pad(std::string_view val) {
    std::u16string out = engine::Utf::ToUtf16Lossy(val);
    // Ranges from 1 to 16: a text of 16 units gets 16 more, so the last unit is a count even when
    // the length already fits.
    const size_t n = 16 - out.size() % 16;
    out.append(n, static_cast<char16_t>(n));
    return out;
}

std::string Encryptor::PKCS7_UnPad(const std::u16string& val) {
    if (val.empty()) throw EncryptorError("Encryptor: the decrypted text is empty");
    Diagnostics::Debugger::Assert(val.size() % 16 == 0);
    const size_t count = val.back();
    // Guards the subtraction below, which would wrap around for a larger count. A count equal to
    // the size is valid and gives an empty text: 16 units of code 16 are what an empty text pads
    // to.
    if (count > val.size()) throw EncryptorError("Encryptor: the padding count is larger than the text");
    std::u16string text = val.substr(0, val.size() - count);
    // A count that cuts a surrogate pair (or a text that held a lone one) leaves U+FFFD there.
    for (size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF, low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        const bool lowNext = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        // A complete pair is stepped over as a whole, or its low half would be taken for a lone
        // one on the next turn.
        if (high && lowNext)
            ++i;
        else if (high || low)
            text[i] = u'\uFFFD';
    }
    // Dereferenced without a test because the loop has left no lone surrogate that could make the
    // conversion fail.
    return *engine::Utf::ToUtf8(text);
}

std::string Encryptor::EncodeWithKey(std::string_view text, std::string_view key) {
    const std::u16string t = engine::Utf::ToUtf16Lossy(text);
    const std::u16string k = engine::Utf::ToUtf16Lossy(key);
    // An empty key would mean a modulo by zero in the loop; with an empty text the loop does not
    // run, so that case passes.
    if (k.empty() && !t.empty()) throw EncryptorError("Encryptor: EncodeWithKey needs a key");
    std::vector<uint8_t> bytes(t.size());
    // The key repeats over the text: 'A' (0x41) with key unit 'b' (0x62) gives 0x23. Bits above
    // the low 8 are dropped, so characters beyond U+00FF cannot be recovered from the result.
    for (size_t i = 0; i < t.size(); ++i) bytes[i] = static_cast<uint8_t>((t[i] ^ k[i % k.size()]) & 0xFF);
    return engine::Base64::Encode(bytes);
}

const std::optional<std::array<uint8_t, 16>>& Encryptor::ProtocolKey() {
    KeyState& state = State();
    if (!state.read) {
        state.read = true;
        std::string text;
        // An override wins even when its text is unusable: the result is then no key, not the one
        // from the settings.
        if (state.override) {
            text = *state.override;
        } else {
            const auto settings = engine::Resources::LoadSettings("ControlCenter");
            if (auto it = settings.find("protocolKey"); it != settings.end() && it->is_string())
                text = it->get<std::string>();
        }
        state.key = KeyFromText(text);
    }
    return state.key;
}

void Encryptor::SetProtocolKey(std::optional<std::string> keyText) {
    KeyState& state = State();
    state.override = std::move(keyText);
    // Makes the next ProtocolKey call derive the key again; without it the new text would be
    // stored but not used.
    state.read = false;
    state.key.reset();
}

}  // namespace Larkspire
