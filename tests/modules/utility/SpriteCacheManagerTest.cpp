/*
 * Checks how a sprite is found by name. The tests take the shared instance, give it atlases or
 * register one with the engine, and ask for names. Counting atlases record the searches that reach
 * them, which tells a cached answer apart from a second search with the same result.
 */
#include "modules/utility/SpriteCacheManager.h"

#include <gtest/gtest.h>

#include "support/Services.h"

namespace {

using OrvModule::Utility::SpriteCacheManager;

// Counts the lookups that reach it.
class CountingAtlas : public engine::MemorySpriteAtlas {
  public:
    using MemorySpriteAtlas::MemorySpriteAtlas;
    engine::SpritePtr Find(std::string_view name) override {
        ++lookups;
        return MemorySpriteAtlas::Find(name);
    }
    int lookups = 0;
};

engine::SpritePtr MakeSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

class SpriteCacheManagerTest : public support::ServicesTest {};

TEST_F(SpriteCacheManagerTest, SearchesAtlasesInOrderAndCachesHits) {
    auto first = std::make_shared<CountingAtlas>("first");
    auto second = std::make_shared<CountingAtlas>("second");
    auto star = MakeSprite("star");
    second->Add(star);
    first->Add(MakeSprite("coin"));
    SpriteCacheManager* cache = SpriteCacheManager::Instance();
    cache->atlases = {first, second};

    EXPECT_EQ(cache->GetSprite("star"), star);
    EXPECT_EQ(first->lookups, 1);
    EXPECT_EQ(cache->GetSprite("star"), star);  // from the cache
    // The first request asks both atlases once, 1 + 1 = 2, and finds the sprite in the second.
    // Another search would ask the first atlas again and raise the sum to at least 3.
    EXPECT_EQ(first->lookups + second->lookups, 2);
    EXPECT_TRUE(cache->gameObject().scene()->persistent());
}

TEST_F(SpriteCacheManagerTest, MissesAreLoggedAndSearchedAgain) {
    auto atlas = std::make_shared<CountingAtlas>("only");
    SpriteCacheManager* cache = SpriteCacheManager::Instance();
    cache->atlases = {atlas};
    EXPECT_EQ(cache->GetSprite("ghost"), nullptr);
    EXPECT_EQ(cache->GetSprite("ghost"), nullptr);
    // Two requests give two lookups: the null answer is not stored, so a name that failed once is
    // searched for again.
    EXPECT_EQ(atlas->lookups, 2);
    EXPECT_EQ(cache->CachedCount(), 0u);
    EXPECT_TRUE(Log().Contains("<color=red> CANNOT FIND SPRITE: ghost</color>"));
}

TEST_F(SpriteCacheManagerTest, WithoutItsOwnAtlasesItAsksTheEngines) {
    auto atlas = std::make_shared<engine::MemorySpriteAtlas>("game");
    atlas->Add(MakeSprite("heart"));
    engine::Sprites::AddAtlas(atlas);
    EXPECT_NE(SpriteCacheManager::Instance()->GetSprite("heart"), nullptr);
}

}  // namespace
