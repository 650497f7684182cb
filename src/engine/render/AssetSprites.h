#pragma once
// The assets folder as an atlas: sprites/NAME.png when present, else a placeholder drawn from
// the entry NAME of sprites/sprites.json. Found sprites are kept; the manifest is read once.
//
// sprites.json: {"pixelsPerUnit": 100, "sprites": {"NAME": {"shape": "circle", "color": "E53935",
//   "size": 96 or [w, h], "label": "R", "labelColor": "FFFFFF", "pivot": [0.5, 0.5],
//   "pixelsPerUnit": 100, "border": [l, b, r, t]}}}. Shapes: square, rounded, circle, diamond,
//   triangle, hexagon, star, ring, heart, check. "border" (pixels) is what sliced UI images keep
//   at size. A bad entry is logged once and reads as unknown.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

class AssetSpriteAtlas : public SpriteAtlas {
  public:
    AssetSpriteAtlas();
    const std::string& name() const override { return name_; }
    SpritePtr Find(std::string_view spriteName) override;

  private:
    void ReadManifest();
    SpritePtr LoadPng(std::string_view spriteName);
    SpritePtr FromManifest(std::string_view spriteName);

    std::string name_ = "assets";
    bool manifestRead_ = false;
    float pixelsPerUnit_ = 100;
    std::map<std::string, std::optional<SpritePtr>, std::less<>> cache_;  // none: known missing
    std::map<std::string, std::string, std::less<>> manifest_;            // entries as JSON text
};

// A visible stand-in for art that does not exist: magenta and black checks with the name.
SpritePtr MakeMissingSprite(std::string_view name);
// The plain magenta square drawn by a renderer without a sprite.
SpritePtr MakeMagentaSprite();

}  // namespace engine
