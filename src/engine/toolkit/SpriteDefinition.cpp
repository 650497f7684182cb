/*
 * Turns engine sprites into mesh-ready definitions and keeps them in named collections, where an
 * id is an index into a vector. A lookup by name scans the known definitions first and only then
 * asks the engine's atlases, appending what it finds. Entries are replaced in place or appended,
 * not removed, which is what keeps ids stable.
 */
#include "engine/toolkit/SpriteDefinition.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine {

Vector2 SpriteDefinition::pixelSize() const {
    return {texelSize.x != 0 ? untrimmedSize.x / texelSize.x : 0, texelSize.y != 0 ? untrimmedSize.y / texelSize.y : 0};
}

SpriteDefinition SpriteDefinition::FromSprite(const SpritePtr& sprite, int flipped) {
    SpriteDefinition d;
    // Without a sprite the result is a default definition: no name, and corners that are all zero.
    if (!sprite) return d;
    d.name = sprite->name;
    d.source = sprite;
    d.flipped = flipped;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    d.texelSize = {1 / ppu, 1 / ppu};
    Bounds b = sprite->localBounds();
    Vector3 lo = b.min(), hi = b.max();
    d.positions = {Vector3{lo.x, lo.y, 0}, Vector3{hi.x, lo.y, 0}, Vector3{lo.x, hi.y, 0}, Vector3{hi.x, hi.y, 0}};
    d.untrimmedSize = {hi.x - lo.x, hi.y - lo.y};
    const Rect& r = sprite->uv;
    float u0 = r.x, v0 = r.y, u1 = r.x + r.width, v1 = r.y + r.height;
    // In all three layouts uvs[0] and uvs[3] are opposite corners of the region, and SpriteGeomGen
    // interpolates between just those two. Mode 1 sends bottom-right to (u0, v1), so the sprite's
    // x runs along v; the last case does the same with both directions reversed.
    if (flipped == 0)
        d.uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u0, v1}, Vector2{u1, v1}};
    else if (flipped == 1)
        d.uvs = {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v0}, Vector2{u1, v1}};
    else
        d.uvs = {Vector2{u1, v1}, Vector2{u1, v0}, Vector2{u0, v1}, Vector2{u0, v0}};
    return d;
}

int SpriteCollection::GetSpriteIdByName(std::string_view spriteName) {
    for (size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == spriteName) return static_cast<int>(i);
    SpritePtr s;
    if (name_.empty()) {
        s = Sprites::Find(spriteName);
    } else {
        for (const auto& atlas : Sprites::Atlases())
            if (atlas->name() == name_) s = atlas->Find(spriteName);
    }
    if (!s) return -1;
    definitions_.push_back(SpriteDefinition::FromSprite(s));
    // Stored under the name asked for, so that the scan above finds it next time even if the
    // sprite's own name differs.
    definitions_.back().name = std::string(spriteName);
    return static_cast<int>(definitions_.size()) - 1;
}

const SpriteDefinition* SpriteCollection::Definition(int id) const {
    if (id < 0 || id >= count()) return nullptr;
    // Points into the vector, so a later Add or first lookup that appends can leave it dangling.
    return &definitions_[static_cast<size_t>(id)];
}

const SpriteDefinition* SpriteCollection::Definition(std::string_view spriteName) {
    return Definition(GetSpriteIdByName(spriteName));
}

int SpriteCollection::Add(SpriteDefinition definition) {
    for (size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == definition.name) {
            definitions_[i] = std::move(definition);
            return static_cast<int>(i);
        }
    definitions_.push_back(std::move(definition));
    return count() - 1;
}

namespace {
class SpriteCollections : public EngineSystem {
  public:
    std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>> byName;
};
}  // namespace

// The map belongs to the current engine's system, and inserting into it leaves references handed
// out earlier valid.
SpriteCollection& SpriteCollection::Get(std::string_view name) {
    auto& all = Engine::Get().System<SpriteCollections>().byName;
    auto it = all.find(name);
    if (it == all.end())
        it = all.emplace(std::string(name), std::make_unique<SpriteCollection>(std::string(name))).first;
    return *it->second;
}

}  // namespace engine
