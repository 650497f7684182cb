/*
 * Answers questions about the whole level tree by summing over the themes or by asking the current
 * one. Initialize must run first, because it gives each theme its place and its link back to this
 * root. The questions about the current theme give 0 or null until currentTheme is set.
 */
#include "leveldata/Root.h"

namespace Data {

void Root::Initialize() {
    int baseIndex = 0;
    int baseBossIndex = 0;
    // The bases are running totals of the themes before this one: with 15, 20 and 10 levels,
    // baseIndex is 0, 15 and 35. They are raised only after the theme has received them.
    for (int i = 0; i < ThemeCount(); ++i) {
        Theme& t = *(*themes)[i];
        t.Initialize(i, baseIndex, baseBossIndex, this);
        baseBossIndex += t.EpisodeCount();
        baseIndex += t.LevelCount();
    }
}

int Root::ThemeCount() const {
    return themes ? static_cast<int>(themes->size()) : 0;
}

Theme* Root::ThemeAt(int index) const {
    if (index < 0 || index >= ThemeCount()) return nullptr;
    return (*themes)[index].get();
}

int Root::LevelCount() const {
    return currentTheme != nullptr ? currentTheme->LevelCount() : 0;
}

int Root::TotalLevelCount() const {
    int sum = 0;
    for (int i = 0; i < ThemeCount(); ++i) sum += (*themes)[i]->LevelCount();
    return sum;
}

// Here idx counts levels from 1 across all themes. With themes of 10 and 15 levels, 10 gives the
// first theme, 11 the second and 26 null; 0 or less gives the first theme.
Theme* Root::GetThemeFromIndex(int idx) const {
    int total = 0;
    for (int i = 0; i < ThemeCount(); ++i) {
        total += (*themes)[i]->LevelCount();
        if (total >= idx) return (*themes)[i].get();
    }
    return nullptr;
}

Level* Root::GetLevel(int index) const {
    return currentTheme != nullptr ? currentTheme->LevelAt(index) : nullptr;
}

int Root::StarCount() const {
    return currentTheme != nullptr ? currentTheme->StarCount() : 0;
}

int Root::TotalStarCount() const {
    int sum = 0;
    for (int i = 0; i < ThemeCount(); ++i) sum += (*themes)[i]->StarCount();
    return sum;
}

int Root::Score() const {
    if (currentTheme == nullptr) return 0;
    int sum = 0;
    for (int i = 0; i < ThemeCount(); ++i) sum += (*themes)[i]->TotalScore();
    return sum;
}

int Root::ClearedLevelCount() const {
    return currentTheme != nullptr ? currentTheme->ClearedLevelCount() : 0;
}

int Root::TotalClearedLevelCount() const {
    int sum = 0;
    for (int i = 0; i < ThemeCount(); ++i) sum += (*themes)[i]->ClearedLevelCount();
    return sum;
}

int Root::StraightWinCount() const {
    return gameData ? gameData->record().StraightWinCount : 0;
}

// Without a game record the value is dropped.
void Root::StraightWinCount(int value) {
    if (!gameData) return;
    gameData->record().StraightWinCount = value;
    gameData->SaveContext();
}

}  // namespace Data
