#pragma once
// Renders its camera on demand into a texture. The camera itself is switched off, so it draws
// only when asked.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class RenderTextureCamera : public engine::Component {
  public:
    bool useFullScreen = false;
    int width = 256;
    int height = 256;
    bool useMipMap = false;  // the software renderer makes no mipmaps

    void Awake() override;
    // None (logged) when the camera is missing or the target cannot be made.
    engine::TexturePtr BuildTexture2D();
    // Into the given texture: its pixels are replaced by a render of width x height.
    engine::TexturePtr BuildTexture2D(engine::TexturePtr& texture);
    // The same render with nothing drawn (the culling mask emptied and restored).
    engine::TexturePtr Clear();
};
