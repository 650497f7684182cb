#pragma once
// Sprites by name. A sprite is a rectangle of a texture with a pivot and a pixels-per-unit scale;
// atlases (sprite collections) are asked in the order they were added, the assets folder first
// (assets/sprites/NAME.png, else a placeholder drawn from assets/sprites/sprites.json). Find
// answers none for an unknown name and logs nothing: callers with a cache log their own misses.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    int width = 0;  // pixels
    int height = 0;
    Vector2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom left
    float pixelsPerUnit = 100;
    Rect uv{0, 0, 1, 1};  // in the texture; v runs up from the bottom
    // Slice borders in pixels: left, bottom, right, top (sliced UI images keep them at size).
    std::array<float, 4> border{};
    TexturePtr texture;
    // Stands in for missing art (drawn, but not the real thing).
    bool placeholder = false;

    // Size in world units at scale 1.
    Vector2 worldSize() const {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        return {static_cast<float>(width) / ppu, static_cast<float>(height) / ppu};
    }
    // Around the pivot, in the renderer's local space.
    Bounds localBounds() const {
        Vector2 s = worldSize();
        return Bounds::FromMinMax({-pivot.x * s.x, -pivot.y * s.y, 0},
                                  {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y, 0});
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteAtlas {
  public:
    virtual ~SpriteAtlas() = default;
    virtual const std::string& name() const = 0;
    virtual SpritePtr Find(std::string_view spriteName) = 0;
};

// An atlas filled by code: generated art, test sprites.
class MemorySpriteAtlas : public SpriteAtlas {
  public:
    explicit MemorySpriteAtlas(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    SpritePtr Find(std::string_view spriteName) override;
    // Replaces a sprite of the same name.
    void Add(SpritePtr sprite);

  private:
    std::string name_;
    std::vector<SpritePtr> sprites_;
};

class Sprites {
  public:
    // The first atlas that knows the name; none when no atlas does.
    static SpritePtr Find(std::string_view name);
    // Find, else a visible placeholder for that name; the miss is logged once per name.
    static SpritePtr FindOrPlaceholder(std::string_view name);
    // The magenta square a renderer draws when it has no sprite.
    static SpritePtr Placeholder();

    // Asked after the atlases added before it.
    static void AddAtlas(std::shared_ptr<SpriteAtlas> atlas);
    static void RemoveAtlas(const SpriteAtlas* atlas);
    static std::vector<std::shared_ptr<SpriteAtlas>> Atlases();
};

}  // namespace engine
