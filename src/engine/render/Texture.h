#pragma once
// An RGBA image on the CPU side, pixels 0xAARRGGBB, row 0 at the top. Generated textures make
// their pixels on first use, so the headless draw list never pays for rasterising art. Backends
// upload it and upload again when the version moves.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    using Generator = std::function<std::vector<uint32_t>(int width, int height)>;

    Texture(std::string name, int width, int height, std::vector<uint32_t> pixels);
    Texture(std::string name, int width, int height, Generator generator);
    // A texture of one colour.
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, uint32_t argb);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t version() const { return version_; }

    const std::vector<uint32_t>& pixels() const;
    // Out of range reads are transparent and writes are ignored.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    void SetPixels(std::vector<uint32_t> pixels);

  private:
    std::string name_;
    int width_;
    int height_;
    mutable std::vector<uint32_t> pixels_;
    mutable Generator generator_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
