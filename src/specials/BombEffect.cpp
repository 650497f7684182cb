/*
 * Shows a bomb's blast: Awake finds the icon and the particle system, then each showing scales the
 * object, picks the coloured icon and restarts the particles.
 */
#include "specials/BombEffect.h"

#include <string>

#include "board/BoardTypes.h"
#include "engine/core/GameObject.h"
#include "modules/utility/SpriteCacheManager.h"
#include "screens/Function.h"

void BombEffect::Awake() {
    if (!icon)
        if (engine::Transform* child = transform().Find("icon"))
            icon = child->gameObject().GetComponent<engine::SpriteRenderer>();
    DefaultEffect::Awake();
}

void BombEffect::ShowEffectBomb(int colorIndex, LINE_EFFECT_TYPE /*type*/) {
    // A normal block scale of 1.75 gives scale 1 here.
    transform().SetLocalScale(Function::NormalBlockScale() / 1.75f);
    static constexpr char kLetters[] = {'r', 'y', 'g', 'b', 'p', 'o'};
    // Colour 2 loads "bomb_g"; an index outside 0 to 5 leaves the icon as it was.
    if (icon && colorIndex >= 0 && colorIndex < 6)
        icon->SetSprite(OrvModule::Utility::SpriteCacheManager::Instance()->GetSprite(std::string("bomb_") +
                                                                                      kLetters[colorIndex]));
    if (effect) {
        effect->transform().SetLocalScale(1.f);
        effect->Play();
    }
}
