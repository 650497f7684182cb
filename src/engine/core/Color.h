#pragma once
// An RGBA colour with float channels in [0, 1]. Color{} is opaque black; Color::clear is the
// transparent one.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color white;
    static const Color black;
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;

    // "RRGGBB" or "RRGGBBAA", hex digits in either case, with or without a leading '#'; anything
    // else (other lengths, stray characters, blanks) is none.
    static std::optional<Color> FromHex(std::string_view text);

    // 0xAARRGGBB. Channels are clamped to [0, 1] and rounded to the nearest byte.
    uint32_t ToArgb32() const;
    static Color FromArgb32(uint32_t argb);

    // t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
// The engine's customary yellow, a little warmer than pure (1, 1, 0).
inline constexpr Color Color::yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};

}  // namespace engine
