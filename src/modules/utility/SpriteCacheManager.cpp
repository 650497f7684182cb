/*
 * Resolves sprite names through a cache in front of an ordered atlas search, where the first match
 * wins.
 */
#include "modules/utility/SpriteCacheManager.h"

#include "engine/core/Log.h"

namespace OrvModule::Utility {

engine::SpritePtr SpriteCacheManager::GetSprite(const std::string& spriteName) {
    // A cached name never reaches the atlases again, so changing the list later does not affect
    // sprites already found.
    if (auto it = spriteCache.find(spriteName); it != spriteCache.end()) return it->second;
    const auto& searched = atlases.empty() ? engine::Sprites::Atlases() : atlases;
    for (const auto& atlas : searched) {
        if (!atlas) continue;
        if (engine::SpritePtr sprite = atlas->Find(spriteName)) {
            spriteCache.emplace(spriteName, sprite);
            return sprite;
        }
    }
    engine::Log::Warning("<color=red> CANNOT FIND SPRITE: " + spriteName + "</color>");
    return nullptr;
}

}  // namespace OrvModule::Utility
