#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

constexpr float kCanvasUnitsPerWorldUnit = 100;

}  // namespace

Vector2 Image::nativeSize() const {
    if (!sprite_) return {};
    Vector2 s = sprite_->worldSize();
    return {s.x * kCanvasUnitsPerWorldUnit, s.y * kCanvasUnitsPerWorldUnit};
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    Vector2 n = nativeSize();
    rt.SetSizeWithCurrentAnchors(0, n.x);
    rt.SetSizeWithCurrentAnchors(1, n.y);
}

std::array<float, 4> Image::borderSize() const {
    if (!sprite_) return {};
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
    if (!sprite_ || !sprite_->texture || type == Type::Sliced || r.width <= 0 || r.height <= 0) return true;
    const Texture& tex = *sprite_->texture;
    float u = sprite_->uv.x + (local.x - r.x) / r.width * sprite_->uv.width;
    float v = sprite_->uv.y + (local.y - r.y) / r.height * sprite_->uv.height;
    int x = std::clamp(static_cast<int>(u * static_cast<float>(tex.width())), 0, std::max(0, tex.width() - 1));
    int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(tex.height())), 0,
                       std::max(0, tex.height() - 1));
    return (tex.GetPixel(x, y) >> 24) > 0;
}

void Image::Emit(DrawList& list) const {
    Context ctx = GatherContext();
    Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    auto* mask = gameObject().GetComponent<Mask>();
    if (mask && mask->enabled()) {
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
    if (type == Type::Sliced && sprite_) {
        EmitSliced(list, std::move(item), r);
        return;
    }
    if (type == Type::Filled) {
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
    item.quad = WorldQuad(r);
    item.quadUv = {Vector2{uv.x, uv.y}, Vector2{uv.x + uv.width, uv.y}, Vector2{uv.x + uv.width, uv.y + uv.height},
                   Vector2{uv.x, uv.y + uv.height}};
    list.items.push_back(std::move(item));
}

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
    Placement world = transform().WorldPlacement();
    item.kind = DrawKind::Triangles;
    item.vertices.clear();
    item.indices.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            item.vertices.push_back({world.Apply({xs[i], ys[j], 0}), {us[i], vs[j]}, Color::white});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            int a = j * 4 + i;
            item.indices.insert(item.indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
    item.quad = WorldQuad(r);
    list.items.push_back(std::move(item));
}

}  // namespace engine
