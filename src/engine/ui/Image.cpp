/*
 * Turns a UI image into quads on a draw list and tells whether its shape covers a point. Emit fits
 * the rect with DrawnRect, records a mask when the object has an enabled Mask, then makes one quad
 * or hands over to EmitSliced, with any shadow pushed ahead of the graphic. ShapeCovers starts
 * from the same fitted rect, so drawing and hit tests agree on the aspect. EmitSliced asks
 * UniformCentre for a plain middle colour, which is kept in mutable members so that const drawing
 * code can fill them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Shadow.h"

namespace engine {
namespace {

constexpr float kCanvasUnitsPerWorldUnit = 100;

}  // namespace

Vector2 Image::nativeSize() const {
    if (!sprite_) return {};
    Vector2 s = sprite_->worldSize();
    return {s.x * kCanvasUnitsPerWorldUnit, s.y * kCanvasUnitsPerWorldUnit};
}

// Going through the current anchors gives the rect the sprite's size even where those anchors
// stretch with the parent. Without a sprite the rect keeps its size.
void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    Vector2 n = nativeSize();
    rt.SetSizeWithCurrentAnchors(0, n.x);
    rt.SetSizeWithCurrentAnchors(1, n.y);
}

std::array<float, 4> Image::borderSize() const {
    if (!sprite_) return {};
    // Sprite borders are in pixels: at 50 pixels per unit a border of 8 becomes 8 * 100 / 50 = 16
    // canvas units. Zero or less cannot be divided by and counts as 100, which makes one pixel one
    // canvas unit.
    float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100;
    float k = kCanvasUnitsPerWorldUnit / ppu;
    auto b = sprite_->border;
    return {b[0] * k, b[1] * k, b[2] * k, b[3] * k};
}

Rect Image::DrawnRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite_ || type == Type::Sliced || sprite_->width <= 0 || sprite_->height <= 0)
        return r;
    float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
    if (r.height <= 0 || r.width <= 0) return r;
    Vector2 pivot = rectTransform().pivot;
    // The spare space is split by the pivot, so the local origin stays at the same fraction of the
    // smaller rect. A 200 x 100 rect with a square sprite becomes 100 wide, and a pivot x of 0.5
    // moves its left edge by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

bool Image::ShapeCovers(Vector2 world) const {
    Vector2 local = rectTransform().WorldToLocal({world.x, world.y, 0});
    Rect r = DrawnRect();
    if (!r.Contains(local.x, local.y)) return false;
    // Past this point the sprite's alpha decides. A sliced image, or one without a texture, counts
    // as solid over its whole rect.
    if (!sprite_ || !sprite_->texture || type == Type::Sliced || r.width <= 0 || r.height <= 0) return true;
    const Texture& tex = *sprite_->texture;
    float u = sprite_->uv.x + (local.x - r.x) / r.width * sprite_->uv.width;
    float v = sprite_->uv.y + (local.y - r.y) / r.height * sprite_->uv.height;
    // A point on the far edge gives an index equal to the texture's size, which the clamp pulls
    // back to the last texel. The inner max keeps the clamp's bounds in order for an empty
    // texture. Rows count from the top while v grows upward, hence 1 - v below.
    int x = std::clamp(static_cast<int>(u * static_cast<float>(tex.width())), 0, std::max(0, tex.width() - 1));
    int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(tex.height())), 0,
                       std::max(0, tex.height() - 1));
    return (tex.GetPixel(x, y) >> 24) > 0;
}

void Image::Emit(DrawList& list) const {
    Context ctx = GatherContext();
    Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    auto* mask = gameObject().GetRole<Mask>(ComponentRole::Mask);
    if (mask && mask->enabled()) {
        // The mask takes the fitted rect and is recorded before the graphic. With showMaskGraphic
        // off the method ends here, so neither the graphic nor its shadow is drawn.
        DrawMask m;
        m.objectName = gameObject().name();
        m.sprite = sprite_;
        m.quad = WorldQuad(r);
        m.alphaCutoff = 0;
        m.scope = mask->GetInstanceID();
        list.masks.push_back(std::move(m));
        if (!mask->showMaskGraphic) return;
    }
    DrawItem item = MakeUiItem(DrawKind::Quad, ctx);
    Rect uv{0, 0, 1, 1};
    if (sprite_) {
        item.texture = sprite_->name;
        item.textureData = sprite_->texture;
        item.placeholder = sprite_->placeholder;
        uv = sprite_->uv;
    }
    // A shadow is the same shape in its colour, moved, drawn first.
    const Shadow* shadow = gameObject().GetComponent<Shadow>();
    if (shadow && !shadow->enabled()) shadow = nullptr;
    // This and the next lambda read through shadow, so call them only after checking it for null.
    // With useGraphicAlpha, a graphic alpha of 0.5 and an effect alpha of 0.5 give 0.25.
    auto shadowOf = [&](const DrawItem& of) {
        DrawItem s = of;
        Color c = shadow->effectColor;
        float a = shadow->useGraphicAlpha ? of.color.a : 1.f;
        s.color = {c.r, c.g, c.b, c.a * a};
        return s;
    };
    auto moved = [&](Rect at) {
        Vector2 d = shadow->effectDistance();
        return Rect{at.x + d.x, at.y + d.y, at.width, at.height};
    };
    if (type == Type::Sliced && sprite_) {
        // The shadow is copied from item, so this has to come before item is moved from.
        if (shadow) EmitSliced(list, shadowOf(item), moved(r));
        EmitSliced(list, std::move(item), r);
        return;
    }
    if (type == Type::Filled) {
        // Rect and uv are cut by the same fraction, which crops the sprite instead of squeezing
        // it. A width of 200 at 0.25 from the right gives w = 50 and moves x by 150. The cut comes
        // before the shadow is built, so the shadow has the same shape.
        float amount = std::clamp(fillAmount, 0.f, 1.f);
        if (amount <= 0) return;
        bool fromEnd = fillOrigin == Right;  // Right and Top share the value
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * amount, uw = uv.width * amount;
            if (fromEnd) {
                r.x += r.width - w;
                uv.x += uv.width - uw;
            }
            r.width = w;
            uv.width = uw;
        } else {
            float h = r.height * amount, vh = uv.height * amount;
            if (fromEnd) {
                r.y += r.height - h;
                uv.y += uv.height - vh;
            }
            r.height = h;
            uv.height = vh;
        }
    }
    item.quadUv = {Vector2{uv.x, uv.y}, Vector2{uv.x + uv.width, uv.y}, Vector2{uv.x + uv.width, uv.y + uv.height},
                   Vector2{uv.x, uv.y + uv.height}};
    if (shadow) {
        DrawItem s = shadowOf(item);
        s.quad = WorldQuad(moved(r));
        list.items.push_back(std::move(s));
    }
    item.quad = WorldQuad(r);
    list.items.push_back(std::move(item));
}

std::optional<Color> Image::UniformCentre() const {
    // An answer is reused while the sprite pointer stays the same, and that includes an empty one,
    // so a failed scan is not repeated.
    if (centreOf_ && centreOf_ == sprite_) return centre_;
    centreOf_ = sprite_;
    centre_.reset();
    if (!sprite_ || !sprite_->texture) return centre_;
    const Texture& tex = *sprite_->texture;
    const Rect& uv = sprite_->uv;
    auto b = sprite_->border;
    float pw = static_cast<float>(std::max(1, sprite_->width)), ph = static_cast<float>(std::max(1, sprite_->height));
    // Bounds are rounded inward, so texels partly under a border are left out. Rows count from the
    // top, so y0 comes from the top border and y1 from the bottom one. For a sprite filling a 32 x
    // 32 texture with borders of 8, both ranges run from 8 up to, but not including, 24.
    int x0 = static_cast<int>(std::ceil((uv.x + uv.width * b[0] / pw) * static_cast<float>(tex.width())));
    int x1 = static_cast<int>(std::floor((uv.x + uv.width * (1 - b[2] / pw)) * static_cast<float>(tex.width())));
    int y0 = static_cast<int>(std::ceil((1 - uv.y - uv.height * (1 - b[3] / ph)) * static_cast<float>(tex.height())));
    int y1 = static_cast<int>(std::floor((1 - uv.y - uv.height * b[1] / ph) * static_cast<float>(tex.height())));
    if (x1 <= x0 || y1 <= y0) return centre_;
    uint32_t first = tex.GetPixel(x0, y0);
    // Alpha is the top byte of the compared value, so one opaque first texel and equal others
    // prove the whole area opaque.
    if ((first >> 24) != 0xFF) return centre_;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (tex.GetPixel(x, y) != first) return centre_;
    centre_ = Color::FromArgb32(first);
    return centre_;
}

// Needs a sprite, which Emit checks before calling. xs and ys are the grid lines in the rect, us
// and vs the matching lines in the sprite; shrinking affects the first pair alone. Borders of 30
// and 30 in a width of 40 are scaled by 40 / 60 to about 20 each.
void Image::EmitSliced(DrawList& list, DrawItem item, const Rect& r) const {
    auto b = borderSize();  // l, b, r, t
    // Borders wider than the rect shrink together so the corners still meet.
    float sx = b[0] + b[2] > r.width && b[0] + b[2] > 0 ? r.width / (b[0] + b[2]) : 1.f;
    float sy = b[1] + b[3] > r.height && b[1] + b[3] > 0 ? r.height / (b[1] + b[3]) : 1.f;
    float xs[4] = {r.x, r.x + b[0] * sx, r.x + r.width - b[2] * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b[1] * sy, r.y + r.height - b[3] * sy, r.y + r.height};
    const Rect& uv = sprite_->uv;
    float pw = static_cast<float>(std::max(1, sprite_->width)), ph = static_cast<float>(std::max(1, sprite_->height));
    auto s = sprite_->border;
    float us[4] = {uv.x, uv.x + uv.width * s[0] / pw, uv.x + uv.width * (1 - s[2] / pw), uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + uv.height * s[1] / ph, uv.y + uv.height * (1 - s[3] / ph), uv.y + uv.height};
    std::optional<Color> centre = UniformCentre();
    // Nine quads, bottom row first: each is a plain copy of its part of the sprite, which the
    // backends draw far faster than textured triangles.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Empty cells come from missing borders, or from borders that use up the whole rect.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            DrawItem cell = item;
            cell.quad = WorldQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
            if (i == 1 && j == 1 && centre) {
                // A middle of one opaque colour is drawn as a plain rect of it.
                cell.texture.clear();
                cell.textureData = nullptr;
                // The item's colour still multiplies the sprite's, so tints and shadow copies look
                // the same as on the textured path.
                cell.color = {cell.color.r * centre->r, cell.color.g * centre->g, cell.color.b * centre->b,
                              cell.color.a * centre->a};
                list.items.push_back(std::move(cell));
                continue;
            }
            cell.quadUv = {Vector2{us[i], vs[j]}, Vector2{us[i + 1], vs[j]}, Vector2{us[i + 1], vs[j + 1]},
                           Vector2{us[i], vs[j + 1]}};
            list.items.push_back(std::move(cell));
        }
}

}  // namespace engine
