/*
 * Converts colors between float channels, hex text and packed 32-bit values, and blends them. Hex
 * text puts alpha last, while the packed form has it in the top byte.
 */
#include "engine/core/Color.h"

#include <cmath>

namespace engine {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

uint32_t ToByte(float channel) {
    // NaN fails both comparisons and lands on 0.
    if (!(channel > 0)) return 0;
    if (channel >= 1) return 255;
    // Rounds to the nearest step, so 0.5 becomes 128 and a byte read by FromArgb32 comes back
    // unchanged.
    return static_cast<uint32_t>(std::lround(channel * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Six digits leave alpha at 1: "#FF8000" gives 1, 128/255, 0 and 1. The length check above
    // guarantees that digits come in pairs.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        auto high = HexDigit(text[i]);
        auto low = HexDigit(text[i + 1]);
        if (!high || !low) return std::nullopt;
        channels[i / 2] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

uint32_t Color::ToArgb32() const {
    return ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}

Color Color::FromArgb32(uint32_t argb) {
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    return Color{channel(16), channel(8), channel(0), channel(24)};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // Written as a negated comparison so that a NaN t becomes 0 and gives the from color.
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    return LerpUnclamped(from, to, t);
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

}  // namespace engine
