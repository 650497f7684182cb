/*
 * Gives what a canvas draws its tint, sorting, clipping and hit testing. For drawing,
 * GatherContext walks once from the object to the top, collecting canvas, group alpha, clip and
 * mask scopes, and MakeUiItem combines them with the tint in a draw item; a context holds only for
 * the tree as it was when gathered. HitsWorld makes a walk of its own, testing a point against the
 * masks. Colour fades advance in Update, which sleeps while none is running.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// The upright box around the corners, which for a turned rect is larger than the rect: a unit
// square at 45 degrees gives a box about 1.41 wide.
Rect WorldAabb(const std::array<Vector3, 4>& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const auto& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that do not meet give a size of 0, not a negative one: spans 0 to 2 and 5 to 6 have x0
    // = 5 and x1 = 2, so the width is 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

void Graphic::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
}

void Graphic::Update() {
    if (!fading_) {
        SleepUpdate();
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    float t = fadeDuration_ > 0 ? std::min(1.f, fadeElapsed_ / fadeDuration_) : 1.f;
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    // t is capped at 1, so the last step lands on the target colour; the next Update then goes to
    // sleep.
    if (t >= 1) fading_ = false;
}

void Graphic::CrossFadeColor(Color target, float duration) {
    if (duration <= 0) {
        tint_ = target;
        fading_ = false;
        return;
    }
    // Starts from the tint as it is now, so a fade that interrupts another carries on without a
    // jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fading_ = true;
    // Update puts itself to sleep when idle, so without this the new fade would not advance.
    WakeUpdate();
}

RectTransform& Graphic::rectTransform() const {
    return *gameObject().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetRole<Canvas>(ComponentRole::Canvas)) return c;
    return nullptr;
}

Bounds Graphic::bounds() const {
    auto q = rectTransform().GetWorldCorners();
    return Bounds::FromPoints(q);
}

SortingUnit Graphic::sortingUnit() const {
    const Canvas* c = canvas();
    // Outside a canvas it sorts like any other renderer.
    if (!c) return Renderer::sortingUnit();
    const Canvas* s = c->sortingCanvas();
    return {s, s->sortingLayerValue(), s->sortingOrder, s->sortingLayerName, s->transform().position().z, true};
}

Graphic::Context Graphic::GatherContext() const {
    Context ctx;
    bool groupsDone = false;
    constexpr uint32_t kWanted =
        ComponentRole::Canvas | ComponentRole::CanvasGroup | ComponentRole::RectMask | ComponentRole::Mask;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        bool stopGroups = false;
        for (auto& comp : o->components()) {
            Component* c = comp.get();
            uint32_t role = c->roles();
            if (!(role & kWanted)) continue;
            if (role & ComponentRole::Canvas) {
                // The walk goes upwards, so the first canvas met is the nearest. This comes before
                // the enabled test, so a disabled canvas counts too.
                if (!ctx.canvas) ctx.canvas = static_cast<Canvas*>(c);
                continue;
            }
            if (!c->enabled()) continue;
            if (role & ComponentRole::CanvasGroup) {
                if (groupsDone) continue;
                auto* g = static_cast<CanvasGroup*>(c);
                ctx.alpha *= g->alpha;
                stopGroups = stopGroups || g->ignoreParentGroups;
                continue;
            }
            if (o == &gameObject()) continue;  // a mask does not cut its own graphic
            if (role & ComponentRole::RectMask) {
                if (auto* rt = o->GetRole<RectTransform>(ComponentRole::RectTransform)) {
                    Rect r = WorldAabb(rt->GetWorldCorners());
                    // The first rect mask sets the clip and later ones can only shrink it. The
                    // clip has no meaning while clipped is false.
                    ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
                    ctx.clipped = true;
                }
            } else if (o->GetRole<Graphic>(ComponentRole::Graphic)) {
                // Reached only when the mask's object has a graphic of its own; a mask without one
                // adds no scope.
                ctx.maskScopes.push_back(c->GetInstanceID());
            }
        }
        // Set once the whole object is done, so groups side by side all count. The walk itself
        // goes on, because a group that ignores its parents ends the alpha but not the clips and
        // masks above.
        groupsDone = groupsDone || stopGroups;
    }
    return ctx;
}

std::array<Vector3, 4> Graphic::WorldQuad(const Rect& r) const {
    Placement world = transform().WorldPlacement();
    return {world.Apply({r.x, r.y, 0}), world.Apply({r.x + r.width, r.y, 0}),
            world.Apply({r.x + r.width, r.y + r.height, 0}), world.Apply({r.x, r.y + r.height, 0})};
}

DrawItem Graphic::MakeUiItem(DrawKind kind, const Context& ctx) const {
    DrawItem item = MakeItem(kind);
    // The tint scales all four channels, the group alpha only the last: an alpha of 1 with a tint
    // of 0.5 and groups at 0.5 is drawn at 0.25.
    item.color = {item.color.r * tint_.r, item.color.g * tint_.g, item.color.b * tint_.b,
                  item.color.a * tint_.a * ctx.alpha};
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    if (!ctx.maskScopes.empty()) {
        item.maskScopes = ctx.maskScopes;
        item.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    return item;
}

// Purely a matter of shape: raycastTarget and the canvas groups are not looked at here. The walk
// starts at the parent, since a mask does not cut its own graphic.
bool Graphic::HitsWorld(Vector2 world) const {
    if (!rectTransform().ContainsWorld(world)) return false;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        auto* rt = o->GetRole<RectTransform>(ComponentRole::RectTransform);
        if (!rt) continue;
        if (auto* rm = o->GetRole<RectMask2D>(ComponentRole::RectMask); rm && rm->enabled() && !rt->ContainsWorld(world))
            return false;
        if (auto* m = o->GetRole<Mask>(ComponentRole::Mask); m && m->enabled()) {
            auto* image = o->GetComponent<Image>();
            // The point must lie within the shape of the mask's image, not just its rect. A mask
            // on an object without an Image stops nothing here.
            if (image && !image->ShapeCovers(world)) return false;
        }
    }
    return true;
}

}  // namespace engine
