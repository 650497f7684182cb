#pragma once
// Images in memory: any format SDL2_image reads, decoded into a texture, and a texture encoded as
// PNG bytes. For pictures that come over the network and images that go out in uploads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class ImageCodec {
  public:
    // None (and the reason) when the bytes are not an image SDL2_image can read.
    static TexturePtr Decode(std::string_view bytes, std::string name, std::string* error = nullptr);
    // None (and the reason) when the texture is empty or the encoder fails.
    static std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture,
                                                         std::string* error = nullptr);
};

}  // namespace engine
