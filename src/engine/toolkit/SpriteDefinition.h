#pragma once
// The sprite toolkit's view of a sprite: one entry of an atlas as mesh data. Corners come in the
// toolkit's order bottom-left, bottom-right, top-left, top-right, positions in the sprite's local
// units around its pivot. A sprite stored rotated in its atlas (flip mode 1 or 2) runs its x along
// the texture's v and its y along u; the uvs per corner already say so.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteDefinition {
    std::string name;
    std::array<Vector3, 4> positions{};  // BL, BR, TL, TR
    std::array<Vector2, 4> uvs{};        // same order
    std::array<int, 6> indices{0, 3, 1, 2, 3, 0};
    Vector2 texelSize{0.01f, 0.01f};  // local units per pixel
    Vector2 untrimmedSize{};          // local units
    int flipped = 0;                  // 0 upright; 1 and 2 rotated in the atlas
    SpritePtr source;                 // texture and name for drawing

    // The sprite's size in pixels.
    Vector2 pixelSize() const;

    // From an engine sprite: its rectangle around the pivot, its uv rectangle (turned for a
    // rotated entry), one texel per 1 / pixels per unit.
    static SpriteDefinition FromSprite(const SpritePtr& sprite, int flipped = 0);
};

// A named atlas of definitions with ids. A collection named after an engine atlas (or "" for
// every atlas) learns its sprites on first lookup: ids are given in that order and never change
// for the run. Definitions added by code keep the ids they were added with.
class SpriteCollection {
  public:
    explicit SpriteCollection(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // -1 when neither the collection nor its atlas knows the name.
    int GetSpriteIdByName(std::string_view spriteName);
    // None for an id out of range.
    const SpriteDefinition* Definition(int id) const;
    const SpriteDefinition* Definition(std::string_view spriteName);
    int Add(SpriteDefinition definition);  // replaces one of the same name; answers its id
    int count() const { return static_cast<int>(definitions_.size()); }

    // The current engine's collection of that name, made on first use.
    static SpriteCollection& Get(std::string_view name);

  private:
    std::string name_;
    std::vector<SpriteDefinition> definitions_;
};

}  // namespace engine
