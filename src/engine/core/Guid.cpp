/*
 * Makes and checks version 4 GUID text, drawing bytes from OpenSSL and falling back to
 * std::random_device when that fails.
 */
#include "engine/core/Guid.h"

#include <openssl/rand.h>

#include <cstdio>
#include <random>

#include "engine/core/Log.h"

namespace engine {

std::string Guid::NewV4() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        Log::Warning("Guid.NewV4 : no secure random source, using the system one");
        std::random_device rd;
        for (auto& byte : b) byte = static_cast<unsigned char>(rd());
    }
    // The high four bits of b[6] become 4 and the top two of b[8] become 10: 0xAB turns into 0x4B,
    // and 0xFF into 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

bool Guid::IsV4Text(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Index 19 is the first digit of b[8], whose top bits 10 leave just 8, 9, a or b; upper-case
    // digits were refused above.
    char variant = text[19];
    return text[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

}  // namespace engine
