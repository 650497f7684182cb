/*
 * Sprite names are resolved against an ordered list of atlases kept in an engine system, and the
 * first atlas that knows a name wins. A name nobody knows gets its own placeholder, which is kept
 * and handed out again while the name stays unknown. All this state is reached through Library(),
 * which picks the running engine's set or a process-wide one.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/AssetSprites.h"

namespace engine {
namespace {

// The atlases and the names already reported missing, one set per engine so that every test
// starts clean.
class SpriteLibrary : public EngineSystem {
  public:
    SpriteLibrary() { atlases.push_back(std::make_shared<AssetSpriteAtlas>()); }

    std::vector<std::shared_ptr<SpriteAtlas>> atlases;
    std::set<std::string, std::less<>> reported;
    std::vector<SpritePtr> placeholders;
    SpritePtr magenta;
};

SpriteLibrary& Library() {
    // Atlases added while no engine exists go into the standalone set and are not seen once an
    // engine is there.
    if (Engine::Exists()) return Engine::Get().System<SpriteLibrary>();
    static SpriteLibrary standalone;  // tools and benchmarks without an engine
    return standalone;
}

}  // namespace

SpritePtr MemorySpriteAtlas::Find(std::string_view spriteName) {
    for (const auto& s : sprites_)
        if (s->name == spriteName) return s;
    return nullptr;
}

void MemorySpriteAtlas::Add(SpritePtr sprite) {
    if (!sprite) return;
    // Replacing in place keeps names unique and the order unchanged. Whoever already holds the old
    // pointer goes on using the old sprite.
    for (auto& s : sprites_)
        if (s->name == sprite->name) {
            s = std::move(sprite);
            return;
        }
    sprites_.push_back(std::move(sprite));
}

SpritePtr Sprites::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const auto& atlas : Library().atlases)
        if (SpritePtr s = atlas->Find(name)) return s;
    return nullptr;
}

SpritePtr Sprites::FindOrPlaceholder(std::string_view name) {
    // The atlases are asked again on every call, before the kept placeholders, so an atlas added
    // later takes over from a placeholder.
    if (SpritePtr s = Find(name)) return s;
    SpriteLibrary& lib = Library();
    for (const auto& p : lib.placeholders)
        if (p->name == name) return p;
    if (lib.reported.emplace(name).second)
        Log::Warning("Sprite not found: " + std::string(name) + " (no sprites/" + std::string(name) +
                     ".png and no entry in sprites/sprites.json; drawing a placeholder)");
    auto sprite = MakeMissingSprite(name);
    lib.placeholders.push_back(sprite);
    return sprite;
}

SpritePtr Sprites::Placeholder() {
    SpriteLibrary& lib = Library();
    if (!lib.magenta) lib.magenta = MakeMagentaSprite();
    return lib.magenta;
}

void Sprites::AddAtlas(std::shared_ptr<SpriteAtlas> atlas) {
    if (atlas) Library().atlases.push_back(std::move(atlas));
}

void Sprites::RemoveAtlas(const SpriteAtlas* atlas) {
    auto& list = Library().atlases;
    // Atlases are matched by address, not by name; a pointer that is not in the list removes
    // nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a.get() == atlas; }),
               list.end());
}

std::vector<std::shared_ptr<SpriteAtlas>> Sprites::Atlases() {
    // The list is returned as a copy, so a caller can loop over it while atlases are added or
    // removed.
    return Library().atlases;
}

}  // namespace engine
