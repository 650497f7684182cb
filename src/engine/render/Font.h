#pragma once
// The game's one font (DejaVu Sans) through SDL2_ttf. Works without a display. A missing or
// unreadable font file is logged once per engine; text then measures as fixed-width boxes and
// the backends draw those boxes, so nothing crashes for want of a font.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // coverage per pixel, row 0 at the top
};

class Font {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Where the font is read from (tests point it elsewhere); takes effect for fonts opened later.
    static void SetPath(std::string path);
    static std::string path();

    // Whether the font could be opened; the first failure is logged.
    static bool Available();
    // Width of a UTF-8 line for a line height of 1 (world units or pixels alike). Without the
    // font: 0.6 per character.
    static float MeasureLine(std::string_view utf8);
    // Coverage of a rendered line at this pixel line height; none without the font or for an
    // empty line.
    static std::optional<TextImage> Rasterize(std::string_view utf8, int lineHeightPixels);
    // Characters of a UTF-8 line (code points), for placeholder boxes.
    static int CountCharacters(std::string_view utf8);
};

}  // namespace engine
