#pragma once
// Sprites by name for screens and board views: the cached one, else the first atlas that has it
// (then cached). A miss is logged and not cached, so the next call searches again. Without atlases
// of its own it asks the engine's atlases in their order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "modules/core/SingletonComponent.h"

namespace OrvModule::Utility {

class SpriteCacheManager : public Core::SingletonComponent<SpriteCacheManager> {
  public:
    std::vector<std::shared_ptr<engine::SpriteAtlas>> atlases;

    engine::SpritePtr GetSprite(const std::string& spriteName);
    size_t CachedCount() const { return spriteCache.size(); }

  private:
    std::map<std::string, engine::SpritePtr> spriteCache;
};

}  // namespace OrvModule::Utility
