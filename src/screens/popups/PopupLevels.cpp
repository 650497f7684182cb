/*
 * Turns a popup's parameter into a level of the loaded data, and copies out the goals of the level
 * on the board. The level pointers handed out are borrowed, so callers must not delete them.
 */
#include "screens/popups/PopupLevels.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"

Data::Level* PopupLevels::FirstThemeLevel(int index) {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    if (!theme) return nullptr;
    int count = 0;
    while (theme->LevelAt(count)) ++count;
    if (count == 0) return nullptr;
    // With 5 levels, index 9 gives the level at 4 and -1 gives the one at 0.
    return theme->LevelAt(std::clamp(index, 0, count - 1));
}

Data::Level* PopupLevels::Find(const engine::Value& level) {
    // A number is clamped, so it misses only when there are no levels; an unknown key gives null.
    if (auto index = level.AsInt()) return FirstThemeLevel(*index);
    auto key = level.AsString();
    auto root = Root::Data();
    if (!key || !root) return nullptr;
    for (int t = 0; Data::Theme* theme = root->ThemeAt(t); ++t)
        for (int i = 0; Data::Level* l = theme->LevelAt(i); ++i)
            if (l->key && *l->key == *key) return l;
    return nullptr;
}

std::vector<Data::MissionData> PopupLevels::CurrentMissions() {
    GameManager* gm = SLFUtils::GM();
    if (!gm || !gm->CurrentLevel || !gm->CurrentLevel->missionDatas) return {};
    return *gm->CurrentLevel->missionDatas;
}
