/*
 * Converts text between UTF-8 and UTF-16 in both directions, and checks that the strict calls
 * return nullopt for malformed input while the lossy one puts U+FFFD in its place.
 */
#include "engine/core/Utf.h"

#include <gtest/gtest.h>

namespace {

using engine::Utf;

TEST(Utf, ConvertsBothWaysWithSurrogatePairs) {
    // For U+1F427, subtracting 0x10000 leaves 0xF427; its top bits 0x3D give D83D and its low ten
    // bits 0x27 give DC27.
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"floe", u"floe"},
        {"Nivå", u"Niv\u00E5"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x90\xA7", u"\xD83D\xDC27"},  // U+1F427, a penguin: two code units
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Utf::ToUtf16(utf8), utf16);
        EXPECT_EQ(Utf::ToUtf8(utf16), utf8);
    }
}

TEST(Utf, RefusesInvalidSequences) {
    const char* bad8[] = {"\x80",
                          "\xC3",
                          "\xC0\xAF" /* overlong */,
                          "\xED\xA0\x80" /* surrogate */,
                          "\xF4\x90\x80\x80" /* > U+10FFFF */,
                          "a\xE2\x82"};
    for (const char* text : bad8) EXPECT_EQ(Utf::ToUtf16(text), std::nullopt) << text;
    // The literal is split because "\x80b" would be read as one longer hex escape.
    EXPECT_EQ(Utf::ToUtf16Lossy("a\x80"
                                "b"),
              u"a\uFFFDb");
    const std::u16string bad16[] = {u"\xD83D", u"\xDC27x", std::u16string(u"a\xD83D") + u"b"};
    for (const auto& text : bad16) EXPECT_EQ(Utf::ToUtf8(text), std::nullopt);
}

}  // namespace
