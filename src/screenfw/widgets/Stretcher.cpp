/*
 * Fits a sprite to the camera view once, in one of two ways. Start looks for a sliced or tiled
 * sprite; if there is one, its dimensions are computed from the camera's native and target
 * resolutions, otherwise the rendered bounds are measured and turned into a scale. Without a
 * camera neither way changes anything.
 */
#include "screenfw/widgets/Stretcher.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/toolkit/SlicedSprite.h"

using engine::ToolkitCamera;
using engine::Vector2;

// The renderer test also protects StretchScale, which uses the renderer without checking it; a
// direct caller must make sure there is one.
void Stretcher::Start() {
    // 1.
    if (!GetComponent<engine::Renderer>()) return;
    // 2-3.
    if (engine::ToolkitSprite* d = GetDimensionObject())
        StretchDimensions(d);
    else
        StretchScale();
}

engine::ToolkitSprite* Stretcher::GetDimensionObject() const {
    if (!GetComponent<engine::ToolkitSprite>()) return nullptr;
    if (auto* s = GetComponent<engine::SlicedSprite>()) return s;
    if (auto* t = GetComponent<engine::TiledSprite>()) return t;
    return nullptr;
}

// Scale is reset to one before measuring, because the bounds include it and a second call would
// otherwise compound the first. A 2 by 1 sprite in a 10 by 5 view gets the scale (5, 5, 1).
void Stretcher::StretchScale() {
    ToolkitCamera* kit = cam.get_if();
    if (!kit) return;
    // 1.
    transform().SetLocalScale(engine::Vector3::One());
    auto* sprite = GetComponent<engine::ToolkitSprite>();
    if (sprite) sprite->SetScale(engine::Vector3::One());
    // 2.
    auto* renderer = GetComponent<engine::Renderer>();
    engine::Vector3 size = renderer->bounds().size;
    // 3.
    engine::Rect e = kit->ScreenExtents();
    // These sizes are divisors or would scale the sprite to nothing; on return the scale stays at
    // one.
    if (size.x <= 0 || size.y <= 0 || e.width <= 0 || e.height <= 0) return;
    // 4.
    engine::Vector3 s{e.width / size.x, e.height / size.y, 1};
    // The scale goes either on the sprite or on the transform, since setting both would multiply
    // them.
    if (sprite)
        sprite->SetScale(s);
    else
        transform().SetLocalScale(s);
}

// Fits one axis to the native resolution and derives the other from the target's aspect ratio. In
// an auto scale mode other than the two handled here, the present dimensions are written back
// unchanged.
void Stretcher::StretchDimensions(engine::ToolkitSprite* target) {
    ToolkitCamera* kit = cam.get_if();
    if (!kit || !target) return;
    Vector2 dim = GetPropValue(target, "dimensions");
    const float a = dim.x, b = dim.y;
    Vector2 native = kit->NativeResolution();  // the inherited camera's when it inherits
    Vector2 targetRes = kit->TargetResolution();
    const float nw = native.x, nh = native.y, tw = targetRes.x, th = targetRes.y;
    if (tw <= 0 || th <= 0) return;
    Vector2 out{a, b};
    auto mode = kit->CurrentResolutionOverride().autoScaleMode;
    if (mode == ToolkitCamera::AutoScaleMode::FitHeight) {
        switch (side) {
            case STRETCH_SIDE::VIRTICAL:
                out = {a, nh};
                break;
            case STRETCH_SIDE::HORIZONTAL: {
                // With a native height of 960 and a target of 600 by 1200, W is 960 / 1200 * 600 =
                // 480. A 100 by 50 sprite that keeps its ratio then becomes 480 by 240; one of
                // zero width has no ratio and keeps its height.
                float W = nh / th * tw;
                out = {W, rateMaintain && a != 0 ? W / a * b : b};
                break;
            }
            case STRETCH_SIDE::BOTH:
                out = {nh / th * tw, nh};
                break;
        }
    } else if (mode == ToolkitCamera::AutoScaleMode::FitWidth) {
        switch (side) {
            case STRETCH_SIDE::VIRTICAL:
                out = {a, rateMaintain ? nw / tw * th : b};
                break;
            case STRETCH_SIDE::HORIZONTAL:
                out = {nw, rateMaintain && a != 0 ? nw / a * b : b};
                break;
            case STRETCH_SIDE::BOTH:
                // A native width of 640 with a target of 600 by 1200 gives 640 by 1280.
                out = {nw, nw / tw * th};
                break;
        }
    }
    SetPropValue(target, "dimensions", out);
}

Vector2 Stretcher::GetPropValue(engine::ToolkitSprite* target, std::string_view name) {
    if (name != "dimensions" || !target) return {};
    if (auto* s = dynamic_cast<engine::SlicedSprite*>(target)) return s->dimensions();
    if (auto* t = dynamic_cast<engine::TiledSprite*>(target)) return t->dimensions();
    return {};
}

void Stretcher::SetPropValue(engine::ToolkitSprite* target, std::string_view name, Vector2 value) {
    if (name != "dimensions" || !target) return;
    if (auto* s = dynamic_cast<engine::SlicedSprite*>(target)) s->SetDimensions(value);
    if (auto* t = dynamic_cast<engine::TiledSprite*>(target)) t->SetDimensions(value);
}
