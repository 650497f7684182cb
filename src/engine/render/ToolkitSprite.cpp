#include "engine/render/ToolkitSprite.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Names already reported missing, per engine, so each is logged once.
class ToolkitMisses : public EngineSystem {
  public:
    std::set<std::string, std::less<>> reported;
};

SpritePtr Lookup(std::string_view collection, std::string_view name) {
    if (collection.empty()) return Sprites::Find(name);
    for (const auto& atlas : Sprites::Atlases())
        if (atlas->name() == collection) return atlas->Find(name);
    return nullptr;
}

}  // namespace

void ToolkitSprite::SetCollection(std::string collection) {
    collection_ = std::move(collection);
}

bool ToolkitSprite::SetSprite(std::string_view collection, std::string_view name) {
    collection_ = std::string(collection);
    return SetSprite(name);
}

bool ToolkitSprite::SetSprite(std::string_view name) {
    spriteName_ = std::string(name);
    SpritePtr s = Lookup(collection_, name);
    SpriteRenderer::SetSprite(s);
    if (!s) {
        std::string key = collection_ + "/" + spriteName_;
        if (Engine::Get().System<ToolkitMisses>().reported.insert(key).second)
            Log::Warning("Sprite '" + spriteName_ + "' not found in collection '" +
                         (collection_.empty() ? std::string("(any)") : collection_) + "' (object '" +
                         gameObject().name() + "'); drawing a placeholder");
    }
    return s != nullptr;
}

// The sprite's quad in the object's space, scaled about its pivot (the origin) by the toolkit's
// own scale, then placed by the transform.
std::array<Vector3, 4> ToolkitSprite::Quad() const {
    const Sprite& drawn = sprite() ? *sprite() : *Sprites::Placeholder();
    Bounds local = drawn.localBounds();
    Vector3 lo = local.min(), hi = local.max();
    lo = {lo.x * scale_.x, lo.y * scale_.y, 0};
    hi = {hi.x * scale_.x, hi.y * scale_.y, 0};
    Placement world = transform().WorldPlacement();
    return {world.Apply({lo.x, lo.y, 0}), world.Apply({hi.x, lo.y, 0}), world.Apply({hi.x, hi.y, 0}),
            world.Apply({lo.x, hi.y, 0})};
}

Bounds ToolkitSprite::bounds() const {
    return Bounds::FromPoints(Quad());
}

void ToolkitSprite::Emit(DrawList& list) const {
    size_t first = list.items.size();
    SpriteRenderer::Emit(list);
    for (size_t i = first; i < list.items.size(); ++i) list.items[i].quad = Quad();
}

}  // namespace engine
