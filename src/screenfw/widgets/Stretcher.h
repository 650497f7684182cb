#pragma once
// Makes a sprite fill its toolkit camera's view, once, when it starts: by scale for an ordinary
// sprite, by pixel dimensions for a sliced or tiled one. Skipped while the view or the sprite's
// measured size is 0.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/ToolkitCamera.h"

class Stretcher : public engine::Component {
  public:
    enum class STRETCH_SIDE { VIRTICAL = 0, HORIZONTAL = 1, BOTH = 2 };

    engine::Ref<engine::ToolkitCamera> cam;
    STRETCH_SIDE side = STRETCH_SIDE::BOTH;
    bool rateMaintain = true;

    void Start() override;

    // The object's sliced sprite, else its tiled sprite; none without a toolkit sprite.
    engine::ToolkitSprite* GetDimensionObject() const;
    void StretchScale();
    void StretchDimensions(engine::ToolkitSprite* target);

    // Member access by name; the only member there is, is "dimensions" of sliced and tiled
    // sprites. A missing one reads as a zero vector, and writing it does nothing.
    static engine::Vector2 GetPropValue(engine::ToolkitSprite* target, std::string_view name);
    static void SetPropValue(engine::ToolkitSprite* target, std::string_view name, engine::Vector2 value);
};
