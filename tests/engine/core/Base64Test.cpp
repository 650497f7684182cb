/*
 * Checks Base64 in both directions and the strictness of the decoder. Good text must survive the
 * round trip, while malformed text must give an empty optional instead of partly decoded bytes.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

namespace {

using engine::Base64;

// Lets decoded bytes be compared with the plain text of a vector.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648 section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(Text(*decoded), plain);
    }
    // Covers each byte value, including those above 127, which a signed char would spoil. 256 is
    // 85 * 3 + 1, so the text also ends in "==".
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64, RefusesBadInput) {
    // "Zh==" fails because 'h' is 33, binary 100001, and its low four bits belong to no byte;
    // "Zg==" has 32 there. The last entry is eight bytes long, so its length passes and its
    // non-ASCII bytes must be refused.
    const char* bad[] = {"Zg=",       // length not a multiple of 4
                         "Zm9v\n",    // line break
                         "Zm 9v",     // blank
                         "Zm9-",      // URL-safe alphabet
                         "Zg==Zm9v",  // padding in the middle
                         "Z===",      // too much padding
                         "=Zm9",
                         "Zh==",  // bits left under the padding
                         "Zm9=",     "Zm9v\xC3\xA9\xC3\xA9"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Decode(text), std::nullopt);
    }
}

}  // namespace
