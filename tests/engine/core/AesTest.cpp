/*
 * Known-answer and refusal tests for AES-128 in CBC mode. The two helpers turn hex text into byte
 * vectors and fixed-size blocks, which the tests feed to Encrypt and Decrypt as key,
 * initialisation vector and data. Encrypted output goes back through Decrypt with the same key and
 * vector, so a fault that both directions share would show up in the fixed expected bytes. Bad
 * data on decryption is reported as an empty optional, not as an exception.
 */
#include "engine/core/Aes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::Aes128Cbc;

// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. A last odd digit is dropped silently,
// and std::stoi throws where a pair does not start with a hex digit.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The copy has no bounds check: the text may hold at most one block, 32 digits. Shorter text
// leaves zeros at the end.
Aes128Cbc::Block Block(const std::string& hex) {
    Aes128Cbc::Block block{};
    auto bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt; PKCS#7 adds one whole block of 0x10 to 64 bytes.
TEST(Aes128Cbc, MatchesTheNistVectorAndPadsWithPkcs7) {
    auto key = Block("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = Block("000102030405060708090a0b0c0d0e0f");
    auto plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    auto expected =
        Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    auto cipher = Aes128Cbc::Encrypt(plain, key, iv);
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 64), expected);
    EXPECT_EQ(Aes128Cbc::Decrypt(cipher, key, iv), plain);

    // Padding is added even to whole blocks: 15 bytes give 16, but 16 give 32. The sizes sit on
    // both sides of that step.
    for (size_t n : {0u, 1u, 15u, 16u, 17u}) {
        std::vector<uint8_t> text(n, 'x');
        auto c = Aes128Cbc::Encrypt(text, key, iv);
        EXPECT_EQ(c.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(Aes128Cbc::Decrypt(c, key, iv), text);
    }
}

TEST(Aes128Cbc, RefusesPartialBlocksAndBadPadding) {
    auto key = Block("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = Block("000102030405060708090a0b0c0d0e0f");
    // 20 bytes pad to 32, so cutting one off below leaves 31, a partial last block.
    auto cipher = Aes128Cbc::Encrypt(std::vector<uint8_t>(20, 'a'), key, iv);
    EXPECT_EQ(Aes128Cbc::Decrypt({}, key, iv), std::nullopt);
    EXPECT_EQ(Aes128Cbc::Decrypt(std::vector<uint8_t>(cipher.begin(), cipher.end() - 1), key, iv),
              std::nullopt);
    // The last block decrypted under another key ends in garbage, not in PKCS#7 padding.
    EXPECT_EQ(Aes128Cbc::Decrypt(cipher, Block("000102030405060708090a0b0c0d0e0f"), iv), std::nullopt);
}

// Without padding the NIST blocks come out alone, and only whole blocks go in.
TEST(Aes128Cbc, WithoutPaddingOnlyWholeBlocks) {
    const auto none = Aes128Cbc::Padding::None;
    auto key = Block("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = Block("000102030405060708090a0b0c0d0e0f");
    auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    auto cipher = Aes128Cbc::Encrypt(plain, key, iv, none);
    EXPECT_EQ(cipher, Hex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Aes128Cbc::Decrypt(cipher, key, iv, none), plain);
    EXPECT_THROW(Aes128Cbc::Encrypt(std::vector<uint8_t>(15, 'a'), key, iv, none), std::invalid_argument);
    // Empty input is valid here, unlike in padded mode, where at least one block must hold the
    // padding.
    EXPECT_EQ(Aes128Cbc::Decrypt({}, key, iv, none), std::vector<uint8_t>{});
    EXPECT_EQ(Aes128Cbc::Decrypt(std::vector<uint8_t>(15, 0), key, iv, none), std::nullopt);
    // Another key gives other bytes, not a refusal: there is no padding to check.
    EXPECT_NE(Aes128Cbc::Decrypt(cipher, iv, iv, none), plain);
}

}  // namespace
