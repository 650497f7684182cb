/*
 * Holds pixels that are either given at once or made by a generator when first read. Each way of
 * filling the buffer ends by resizing it to width times height, which keeps the row-by-row
 * indexing valid. Writes raise the version, while running the generator does not.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<uint32_t> pixels)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::move(pixels)) {
    // Too few pixels are padded with transparent ones and surplus ones are cut off.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

Texture::Texture(std::string name, int width, int height, Generator generator)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      generator_(std::move(generator)) {}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, uint32_t argb) {
    return std::make_shared<Texture>(
        std::move(name), width, height,
        std::vector<uint32_t>(
            static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), argb));
}

const std::vector<uint32_t>& Texture::pixels() const {
    if (generator_) {
        pixels_ = generator_(width_, height_);
        // Dropping the generator makes it run once and frees whatever it captured.
        generator_ = nullptr;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    }
    return pixels_;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Pixels are stored row by row: in a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return pixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // A pending generator has to run before the write, or it would later replace the buffer and
    // lose this pixel.
    pixels();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = argb;
    ++version_;
}

void Texture::SetPixels(std::vector<uint32_t> pixels) {
    // The whole image is replaced, so a pending generator is discarded unrun; left in place, it
    // would overwrite these pixels at the next read.
    generator_ = nullptr;
    pixels_ = std::move(pixels);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    ++version_;
}

}  // namespace engine
