/*
 * Draws an episode button as coming soon, locked or open. UpdateArea stores the theme and calls
 * Invalidate, which passes two gates in order: the theme must hold enough levels, then the player
 * must have cleared enough. Sprite, collider and number are set together, so a locked button also
 * stops taking presses. References that are unset are skipped.
 */
#include "screens/map/ThemeArea.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"

int ThemeArea::AreaStartLevelIndex(int area) {
    switch (area) {
        case 0: return 0;
        case 1: return 30;
        case 2: return 60;
        case 3: return 100;
        default: return 9999;
    }
}

int ThemeArea::GetRequireLevelCount(int area) {
    switch (area) {
        case 0: return 30;
        case 1: return 60;
        case 2: return 100;
        default: return 9999;
    }
}

void ThemeArea::Awake() {
    boxCollider = engine::Ref<engine::BoxCollider>(gameObject().GetComponent<engine::BoxCollider>());
    buttonImage = engine::Ref<engine::ToolkitSprite>(gameObject().GetComponent<engine::ToolkitSprite>());
}

void ThemeArea::UpdateArea(Data::Theme* value) {
    theme = value;
    Invalidate();
}

void ThemeArea::Invalidate() {
    const int a = static_cast<int>(area);
    auto setSprite = [this](const std::string& name) {
        if (engine::ToolkitSprite* s = buttonImage.get_if()) s->SetSprite(name);
    };
    auto setCollider = [this](bool on) {
        if (engine::BoxCollider* c = boxCollider.get_if()) c->SetEnabled(on);
    };
    auto showNumber = [this](bool on) {
        if (engine::TextMesh* t = areaNumber.get_if()) t->gameObject().SetActive(on);
        if (engine::GameObject* c = comingSoon.get_if()) c->SetActive(!on);
    };
    // No theme counts as 0 levels, which is below every area's requirement, so the button ends up
    // locked with the coming-soon object shown.
    const int levels = theme ? theme->LevelCount() : 0;
    if (levels < GetRequireLevelCount(a)) {
        setSprite("btn_episode_locked");
        setCollider(false);
        showNumber(false);
        return;
    }
    showNumber(true);
    if (area == THEME_AREA::ONE) {
        setSprite("btn_episode_open1");
        setCollider(true);
        return;
    }
    // These are the AreaStartLevelIndex values for areas 1 to 3 and must stay in step with them.
    // Area TWO with 60 levels in its theme and 29 cleared shows its number but stays locked; the
    // 30th clear gives "btn_episode_open2".
    const int needed = a == 1 ? 30 : a == 2 ? 60 : a == 3 ? 100 : 9999;
    auto root = Root::Data();
    const int cleared = root ? root->TotalClearedLevelCount() : 0;
    if (cleared < needed) {
        setSprite("btn_episode_locked");
        setCollider(false);
    } else {
        setSprite("btn_episode_open" + std::to_string(a + 1));
        setCollider(true);
    }
}
