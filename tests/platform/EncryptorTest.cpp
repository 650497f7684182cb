#include "platform/Encryptor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Aes.h"
#include "engine/core/Base64.h"
#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using Larkspire::Encryptor;
using Larkspire::EncryptorError;

// The key of these tests; the known answers below came from
// `openssl enc -aes-128-cbc -nopad -K <key as hex> -iv <key as hex> | base64` over the padded bytes.
constexpr const char* kKey = "floe-test-key-16";

class EncryptorTest : public support::ServicesTest {
  protected:
    EncryptorTest() { Encryptor::SetProtocolKey(std::string(kKey)); }
    ~EncryptorTest() override { Encryptor::SetProtocolKey(std::nullopt); }

    static Encryptor::Bytes Bytes(std::string_view text) {
        return Encryptor::Bytes(text.begin(), text.end());
    }
};

TEST_F(EncryptorTest, KnownAnswersOfTheServicesCipher) {
    struct Case {
        const char* name;
        std::string plain;
        const char* cipher;
    };
    const Case cases[] = {
        // 13 characters of code 13 fill the one block.
        {"abc", "abc", "JExgAiU2+EunpCF+ZbI2ww=="},
        // A whole block gets a second block of 16 characters of code 16.
        {"16 characters", "0123456789abcdef", "fRHXcJZR5nIb720mTyHENk6LdeJZX7XcwxaYnDLkUvk="},
        // One UTF-16 unit padded with 15, then 17 UTF-8 bytes zero-filled to 32.
        {"e acute", "\xC3\xA9", "MFJ2yycf4d+OyLBFZfyeVW4iOSXL4s37AjXAi9rqO2M="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encryptor::Encrypt(c.plain), c.cipher) << c.name;
        EXPECT_EQ(Encryptor::Decrypt(c.cipher), c.plain) << c.name;
    }
    EXPECT_EQ(std::string(cases[0].cipher).size(), 24u);
    EXPECT_EQ(engine::Base64::Decode(cases[1].cipher)->size(), 32u);
}

TEST_F(EncryptorTest, RoundTripsKeepTheWholeText) {
    const std::string texts[] = {
        "",
        std::string(15, 'x'),
        std::string(16, 'y'),
        std::string(17, 'z'),
        std::string(1000, 'q'),
        "Gr\xC3\xBC\xC3\x9F"
        "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80",  // umlauts, CJK, an emoji
        R"({"userLv":5,"message":[{"desc":"Caf\u00e9","title":"x"}]})",
        std::string(1500, 'a') + "\xC3\xA9",  // past the reader's 1024-character block
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Encryptor::Decrypt(Encryptor::Encrypt(text)), text) << text.size() << " bytes";
        const auto key = Bytes("another-16-bytes");
        EXPECT_EQ(Encryptor::Decrypt(Encryptor::Encrypt(text, key, key), key, key), text);
    }
}

TEST_F(EncryptorTest, PaddingIsCountedInUtf16Units) {
    EXPECT_EQ(Encryptor::PKCS7_Pad("abc"), u"abc" + std::u16string(13, u'\x0d'));
    EXPECT_EQ(Encryptor::PKCS7_Pad(""), std::u16string(16, u'\x10'));
    // An emoji is two units: 14 to fill.
    EXPECT_EQ(Encryptor::PKCS7_Pad("\xF0\x9F\x98\x80").size(), 16u);
    EXPECT_EQ(Encryptor::PKCS7_UnPad(u"ab" + std::u16string(14, u'\x0e')), "ab");
    // A count that cuts the second emoji's pair leaves U+FFFD for its half; the first stays whole.
    EXPECT_EQ(Encryptor::PKCS7_UnPad(u"\U0001F600\U0001F600" + std::u16string(11, u'x') + u'\x0d'),
              "\xF0\x9F\x98\x80\xEF\xBF\xBD");
    // A last code of 0 removes nothing.
    EXPECT_EQ(Encryptor::PKCS7_UnPad(std::u16string(15, u'a') + u'\0'), std::string(15, 'a') + '\0');
}

TEST_F(EncryptorTest, LastCodeFiveDropsFiveAndAnOddCountAssertsButStillUnpads) {
    // "0123456789" and six characters of code 5.
    EXPECT_EQ(Encryptor::Decrypt("r074LPaBcW/BxaDSMogx1g=="), std::string("0123456789\x05"));
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]_"));
    // "abcd", two of code 2, ten zero bytes: six characters, not a multiple of 16.
    EXPECT_EQ(Encryptor::Decrypt("ShdC5VhBj6Z7xhP4lhfrvg=="), "abcd");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_"));
}

TEST_F(EncryptorTest, UndecryptableTextsRaise) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not Base64", "this is no cipher!"},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>"},
        {"a partial block", engine::Base64::Encode(std::string(8, 'x'))},
        {"nothing", ""},
        {"only zero fill", "tlpjvIemsMPzWnuChWuZKA=="},
        // Sixteen "A": a count of 65 in a text of 16.
        {"an oversized count", "KfM+LuQRotdFaSY5K1BYhg=="},
    };
    for (const auto& c : cases) EXPECT_THROW(Encryptor::Decrypt(c.text), EncryptorError) << c.name;
    EXPECT_THROW(Encryptor::PKCS7_UnPad(u""), EncryptorError);
    const auto shortKey = Bytes("short");
    EXPECT_THROW(Encryptor::Encrypt("abc", shortKey, shortKey), EncryptorError);
}

TEST_F(EncryptorTest, TheProtocolKeyIsSixteenAsciiCharactersOrNothingIsEncrypted) {
    struct Case {
        const char* name;
        std::string key;
        bool usable;
    };
    const Case cases[] = {
        {"sixteen ASCII", "0123456789ABCDEF", true},
        {"empty, as shipped", "", false},
        {"fifteen", "0123456789ABCDE", false},
        {"seventeen", "0123456789ABCDEFG", false},
        {"sixteen bytes, fifteen characters",
         "\xC3\xA9"
         "0123456789ABCD",
         false},
    };
    for (const auto& c : cases) {
        Encryptor::SetProtocolKey(c.key);
        EXPECT_EQ(Encryptor::ProtocolKey().has_value(), c.usable) << c.name;
        if (!c.usable) {
            EXPECT_THROW(Encryptor::Encrypt("abc"), EncryptorError) << c.name;
        }
    }
    // The shipped setting is empty; deployment overlays it in the data folder.
    Encryptor::SetProtocolKey(std::nullopt);
    EXPECT_FALSE(Encryptor::ProtocolKey().has_value());
    std::filesystem::create_directories(engine::DataFolder::Path() / "settings");
    std::ofstream(engine::DataFolder::Path() / "settings" / "ControlCenter.json")
        << R"({"protocolKey": ")" << kKey << R"("})";
    EXPECT_FALSE(Encryptor::ProtocolKey().has_value()) << "read once";
    Encryptor::SetProtocolKey(std::nullopt);
    EXPECT_EQ(Encryptor::Encrypt("abc"), "JExgAiU2+EunpCF+ZbI2ww==");
    EXPECT_FALSE(Log().ContainsSubstring(kKey)) << "the key is never logged";
}

TEST_F(EncryptorTest, EncodeWithKeyKeepsTheLowByteOfEachXor) {
    EXPECT_EQ(Encryptor::EncodeWithKey("AB", "\x01"), engine::Base64::Encode(std::string("\x40\x43")));
    // U+0101 ^ 'a' = 0x0160: its low byte 0x60. The key repeats.
    EXPECT_EQ(Encryptor::EncodeWithKey("\xC4\x81"
                                       "bc",
                                       "ab"),
              engine::Base64::Encode(std::string("\x60\x00\x02", 3)));
    EXPECT_EQ(Encryptor::EncodeWithKey("", "key"), "");
}

}  // namespace
