/*
 * Checks form-style escaping, where a space becomes + and escapes use lower-case hex, and that
 * unescaping reverses it or returns no value for a broken sequence.
 */
#include "engine/core/UrlEncoding.h"

#include <gtest/gtest.h>

namespace {

using engine::UrlEncoding;

TEST(UrlEncoding, EscapesFormStyle) {
    EXPECT_EQ(UrlEncoding::Escape("2024-05-06 10:11:12 GMT"), "2024-05-06+10%3a11%3a12+GMT");
    EXPECT_EQ(UrlEncoding::Escape("a&b=c/d?e#f"), "a%26b%3dc%2fd%3fe%23f");
    EXPECT_EQ(UrlEncoding::Escape("Az09-_.!*()"), "Az09-_.!*()");
    // One character, two UTF-8 bytes: each byte is escaped by itself.
    EXPECT_EQ(UrlEncoding::Escape("\xc3\xa9"), "%c3%a9");
}

TEST(UrlEncoding, UnescapeReadsBackAndRefusesBrokenSequences) {
    for (const char* text : {"2024-05-06 10:11:12 GMT", "a&b=c", "\xc3\xa9", "100%"})
        EXPECT_EQ(UrlEncoding::Unescape(UrlEncoding::Escape(text)), text);
    // Reading accepts hex digits in either case, though writing gives lower case.
    EXPECT_EQ(UrlEncoding::Unescape("%3A%3a"), "::");
    EXPECT_FALSE(UrlEncoding::Unescape("50%"));
    EXPECT_FALSE(UrlEncoding::Unescape("%4"));
    EXPECT_FALSE(UrlEncoding::Unescape("%zz"));
}

}  // namespace
