#pragma once
// A UI image: its sprite stretched over its rect, tinted by its colour; with no sprite, a plain
// rect of its colour. Sliced images keep the sprite's borders at their size and stretch the
// middle; filled images show fillAmount of the sprite from the fill origin.
#include <optional>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: Left or Right; vertical: Bottom or Top.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = Left;
    float fillAmount = 1;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    // The sprite's size in canvas units (100 per world unit of the sprite); 0 without a sprite.
    Vector2 nativeSize() const;
    // Sizes the rect to the sprite.
    void SetNativeSize();
    // Borders in canvas units: left, bottom, right, top.
    std::array<float, 4> borderSize() const;

    // The local rect drawn: the whole rect, or the sprite's aspect fitted inside it.
    Rect DrawnRect() const;
    // Whether the drawn shape (the sprite's opaque texels; the whole rect without a sprite)
    // covers a world point.
    bool ShapeCovers(Vector2 world) const;

    void Emit(DrawList& list) const override;

  private:
    void EmitSliced(DrawList& list, DrawItem item, const Rect& r) const;
    // The middle part's colour when it is one opaque colour (worked out once per sprite).
    std::optional<Color> UniformCentre() const;
    SpritePtr sprite_;
    mutable SpritePtr centreOf_;
    mutable std::optional<Color> centre_;
};

}  // namespace engine
