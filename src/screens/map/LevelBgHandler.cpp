/*
 * Shows a map chunk's background and cross-fades to another using two stacked images. At rest the
 * current image is white and opaque and the next one is clear. ChangeBg loads the new picture into
 * the next image, fades the two against each other, then copies the picture back so the same roles
 * serve the next change.
 */
#include "screens/map/LevelBgHandler.h"

#include "engine/core/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/utility/SpriteCacheManager.h"

namespace {

engine::SpritePtr Background(int chunk) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    return cache ? cache->GetSprite(LevelBgHandler::BgName(chunk)) : nullptr;
}

const engine::Color kClear{1, 1, 1, 0};

}  // namespace

std::string LevelBgHandler::BgName(int chunk) {
    // The second modulo keeps negative chunks in range: -1 gives -1, then 9, so bg_level_10, while
    // chunk 10 wraps to bg_level_1.
    const int k = ((chunk % BG_COUNT) + BG_COUNT) % BG_COUNT;
    return "bg_level_" + std::to_string(k + 1);
}

void LevelBgHandler::InitBg(int chunk) {
    if (engine::Image* next = nextBg.get_if()) next->SetColor(kClear);
    if (engine::Image* current = currentBg.get_if()) {
        current->SetColor(engine::Color::white);
        current->SetSprite(Background(chunk));
    }
    currentBgIndex = chunk;
}

void LevelBgHandler::ChangeBg(int chunk) {
    // Ends the running fade before the next image is given a new sprite, or its settling would
    // copy the wrong picture.
    engine::TweenManager::Complete(engine::TweenId(this));
    engine::Image* current = currentBg.get_if();
    engine::Image* next = nextBg.get_if();
    currentBgIndex = chunk;
    if (!current || !next) return;
    next->SetSprite(Background(chunk));
    next->SetColor(kClear);
    // The tween may outlive the images, so settle holds references it can test instead of raw
    // pointers.
    engine::Ref<engine::Image> cur(current), nxt(next);
    auto sequence = engine::tween::NewSequence();
    sequence->SetId(engine::TweenId(this));
    sequence->Insert(0, engine::tween::ColorTo(*current, kClear, kFadeSeconds));
    sequence->Insert(0, engine::tween::ColorTo(*next, engine::Color::white, kFadeSeconds));
    auto settle = [cur, nxt] {
        engine::Image* c = cur.get_if();
        engine::Image* n = nxt.get_if();
        if (!c || !n) return;
        c->SetSprite(n->sprite());
        c->SetColor(engine::Color::white);
        n->SetColor(kClear);
    };
    // A fade completed early (the next ChangeBg) ends through OnKill: it settles the same way.
    sequence->OnComplete(settle);
    sequence->OnKill(settle);
}
