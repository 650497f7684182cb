/*
 * Supplies the mask objects that cut holes into the tutorial curtain. The template creates an
 * object with this component, Awake gives it a sprite mask limited to the curtain's draw order,
 * and SetMask then switches sprite and alpha cutoff together to change the shape.
 */
#include "screens/tutorial/TutorialMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "modules/utility/SpriteCacheManager.h"

void TutorialMask::RegisterTemplate() {
    // Makes repeated calls harmless, since the view registers the template each time it is
    // created.
    if (engine::Templates::Has(kTemplate)) return;
    engine::Templates::Register(kTemplate, [](engine::Transform* parent) {
        auto object = engine::GameObject::Create(kTemplate, parent);
        object->AddComponent<TutorialMask>();
        return object;
    });
}

void TutorialMask::Awake() {
    engine::SpriteMask* m = gameObject().GetOrAddComponent<engine::SpriteMask>();
    // Only the curtain gets holes: a mask left affecting every renderer would also hide the
    // pieces drawn "visible inside" elsewhere.
    m->isCustomRangeActive = true;
    m->backSortingLayerName = kCurtainLayer;
    m->backSortingOrder = kCurtainOrder - 1;
    m->frontSortingLayerName = kCurtainLayer;
    m->frontSortingOrder = kCurtainOrder;
    mask = engine::Ref<engine::SpriteMask>(m);
    // Must follow the assignment of mask: SetMask returns without effect while that reference is
    // empty.
    SetMask(TYPE::BASIC);
}

void TutorialMask::SetMask(TYPE type) {
    engine::SpriteMask* m = mask.get_if();
    if (!m) return;
    const char* sprite = nullptr;
    float cutoff = 0;
    switch (type) {
        case TYPE::BASIC:
            sprite = "default_board";
            cutoff = 0;
            break;
        case TYPE::CIRCLE:
            sprite = "mask_13_1";
            cutoff = 0.2f;
            break;
        case TYPE::OVAL:
            sprite = "mask_13_2";
            cutoff = 0.2f;
            break;
    }
    if (!sprite) return;
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    // Without a cache instance, the sprite comes from the engine's own lookup.
    m->sprite = cache ? cache->GetSprite(sprite) : engine::Sprites::FindOrPlaceholder(sprite);
    m->alphaCutoff = cutoff;
}
