#include "platform/WWWLarkspire.h"

#include <gtest/gtest.h>

#include "engine/core/UrlEncoding.h"
#include "platform/Encryptor.h"

namespace {

using Larkspire::Encryptor;
using Larkspire::WWWLarkspire;

// Joined unescaped in their order, enciphered, then escaped for a query value: the Base64
// characters "+", "/" and "=" leave as percent escapes.
TEST(WWWLarkspire, JoinsEnciphersAndEscapesForAQuery) {
    Encryptor::SetProtocolKey(std::string("floe-test-key-16"));
    const WWWLarkspire::Params params = {{"b", "2"}, {"a", "x y&z"}, {"c", ""}};
    // Enough texts that "+", "/" and "=" all show up in some cipher text.
    bool sawEscape = false;
    for (int i = 0; i < 40; ++i) {
        WWWLarkspire::Params p = params;
        p.emplace_back("n", std::to_string(i));
        const std::string value = WWWLarkspire::GetParametar(p);
        EXPECT_EQ(value.find_first_of("+/= "), std::string::npos) << value;
        sawEscape =
            sawEscape || value.find("%2b") != std::string::npos || value.find("%2f") != std::string::npos;
        EXPECT_EQ(Encryptor::Decrypt(*engine::UrlEncoding::Unescape(value)),
                  "b=2&a=x y&z&c=&n=" + std::to_string(i));
    }
    EXPECT_TRUE(sawEscape);
    Encryptor::SetProtocolKey(std::nullopt);
    EXPECT_THROW(WWWLarkspire::GetParametar(params), Larkspire::EncryptorError) << "no key, no value";
}

}  // namespace
