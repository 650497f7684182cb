#pragma once
// The core module's texture helpers: a one-colour texture (the scene fader's), the screen's pixel
// size, a grid merge of textures, and 8-bit colours as 0xAARRGGBB numbers. Texture rows here count
// from the bottom, as texture coordinates do.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace OrvModule::Core {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

class LSTool {
  public:
    static engine::TexturePtr CreateDummyTexture(int width, int height, engine::Color color);
    static engine::Vector2 GetScreenPixelSize();
    // Fills obj with the textures in a grid of xCount by yCount cells, left to right from the top
    // row, each scaled to its cell by nearest neighbour; the rest is cleared to transparent black.
    static void MergeTexture2D(const engine::TexturePtr& obj, const std::vector<engine::TexturePtr>& textures,
                               int xCount, int yCount);
    static void ConvertToNonTransparent(const engine::TexturePtr& obj);
    static Color32 UIntToColor(uint32_t color);
    static uint32_t ColorToUInt(Color32 color);
};

}  // namespace OrvModule::Core
