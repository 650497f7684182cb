/*
 * Works on texture pixels and packed colours. The grid merge composes the whole image in memory
 * and hands it to the target in one go; positions are reckoned from the bottom row, so the row
 * index is flipped on both reading and writing.
 */
#include "modules/core/LSTool.h"

#include "engine/core/Screen.h"
#include "modules/locator/Facades.h"

namespace OrvModule::Core {
namespace {

// Rows counted from the bottom; the texture keeps its row 0 at the top.
uint32_t GetUp(const engine::Texture& t, int x, int y) {
    return t.GetPixel(x, t.height() - 1 - y);
}

}  // namespace

engine::TexturePtr LSTool::CreateDummyTexture(int width, int height, engine::Color color) {
    return engine::Texture::Solid("DummyTexture", width, height, color.ToArgb32());
}

engine::Vector2 LSTool::GetScreenPixelSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void LSTool::MergeTexture2D(const engine::TexturePtr& obj, const std::vector<engine::TexturePtr>& textures,
                            int xCount, int yCount) {
    DependencyResolver::Debugger::Assert(obj != nullptr, "LSTool.MergeTexture2D : no target texture");
    DependencyResolver::Debugger::Assert(!textures.empty(), "LSTool.MergeTexture2D : no textures");
    // A grid without cells would divide by zero.
    DependencyResolver::Debugger::Assert(xCount > 0 && yCount > 0, "LSTool.MergeTexture2D : empty grid");
    // Tested again so that the divisions below do not rely on the assertions stopping the call. An
    // empty texture list passes and just clears the target.
    if (!obj || xCount <= 0 || yCount <= 0) return;
    const int w = obj->width(), h = obj->height();
    // Whole pixels only: a width of 100 in 3 columns gives cells of 33 and leaves the last pixel
    // column transparent. Spare rows end up at the top.
    const int cellW = w / xCount, cellH = h / yCount;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);  // row 0 at the top
    auto put = [&](int x, int yUp, uint32_t argb) {
        if (x >= 0 && x < w && yUp >= 0 && yUp < h) pixels[static_cast<size_t>(h - 1 - yUp) * w + x] = argb;
    };
    for (size_t n = 0; n < textures.size() && cellW > 0 && cellH > 0; ++n) {
        const int c = static_cast<int>(n) % xCount, r = static_cast<int>(n) / xCount;
        if (r >= yCount) break;
        const engine::Texture* src = textures[n].get();
        // A missing texture leaves its cell empty; the later ones keep their places.
        if (!src) continue;
        // In a 2 by 2 grid, texture 2 has c 0 and r 1, so y0 is 0: the lower left cell.
        const int x0 = c * cellW, y0 = (yCount - r - 1) * cellH;
        for (int i = 0; i < cellH; ++i)
            for (int j = 0; j < cellW; ++j)
                put(x0 + j, y0 + i, GetUp(*src, j * src->width() / cellW, i * src->height() / cellH));
    }
    obj->SetPixels(std::move(pixels));
}

void LSTool::ConvertToNonTransparent(const engine::TexturePtr& obj) {
    if (!obj) return;
    std::vector<uint32_t> pixels = obj->pixels();
    // Sets alpha to 255 and keeps the colour bits, so cleared pixels turn opaque black.
    for (auto& p : pixels) p |= 0xFF000000u;
    obj->SetPixels(std::move(pixels));
}

// 0x80FF0010 gives a 128, r 255, g 0, b 16; ColorToUInt turns it back.
Color32 LSTool::UIntToColor(uint32_t color) {
    return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
            static_cast<uint8_t>(color >> 24)};
}

uint32_t LSTool::ColorToUInt(Color32 color) {
    return static_cast<uint32_t>(color.a) << 24 | static_cast<uint32_t>(color.r) << 16 |
           static_cast<uint32_t>(color.g) << 8 | color.b;
}

}  // namespace OrvModule::Core
