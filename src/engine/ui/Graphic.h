#pragma once
// Base of what a canvas draws (images, texts). A graphic fills its RectTransform's rect, sorts in
// its canvas's unit (hierarchy order inside it), takes its canvas groups' alpha, is cut by the
// rect masks and masks above it, and, when it is a raycast target, takes pointer hits for the
// objects above it (the event goes up to the nearest one that takes it).
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Renderer {
  public:
    bool raycastTarget = true;

    uint32_t roles() const override { return ComponentRole::Graphic | ComponentRole::Renderer; }
    void Awake() override;
    void Update() override;

    RectTransform& rectTransform() const;
    // The nearest canvas at or above it; none outside a canvas.
    Canvas* canvas() const;

    Bounds bounds() const override;
    SortingUnit sortingUnit() const override;

    // A second colour multiplied in when drawn (selectables' state tints), faded over
    // `duration` seconds of unscaled time.
    Color canvasTint() const { return tint_; }
    void CrossFadeColor(Color target, float duration);

    // What the tree above says about drawing it.
    struct Context {
        const Canvas* canvas = nullptr;
        float alpha = 1;  // canvas groups'
        bool clipped = false;
        Rect clip;  // world
        std::vector<int64_t> maskScopes;
    };
    Context GatherContext() const;

    // Whether a world point hits it, masks and clips above it respected.
    bool HitsWorld(Vector2 world) const;

  protected:
    // An item carrying its identity, colour times tint and group alpha, clip and masks.
    DrawItem MakeUiItem(DrawKind kind, const Context& context) const;
    // A local point of the rect to world.
    std::array<Vector3, 4> WorldQuad(const Rect& local) const;

  private:
    Color tint_ = Color::white;
    Color fadeFrom_ = Color::white, fadeTo_ = Color::white;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace engine
