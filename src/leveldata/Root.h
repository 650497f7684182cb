#pragma once
// The top record of the level data and the questions the game asks of the whole tree.
#include <memory>
#include <vector>

#include "leveldata/GameData.h"
#include "leveldata/Records.h"
#include "leveldata/Theme.h"

namespace Data {

class Root {
  public:
    std::shared_ptr<GameData> gameData;
    OptList<std::shared_ptr<Theme>> themes;

    Theme* currentTheme = nullptr;  // set by the play screen

    void Initialize();

    int ThemeCount() const;
    Theme* ThemeAt(int index) const;
    int LevelCount() const;
    int TotalLevelCount() const;
    Theme* GetThemeFromIndex(int idx) const;
    Level* GetLevel(int index) const;
    int StarCount() const;
    int TotalStarCount() const;
    int Score() const;
    int ClearedLevelCount() const;
    int TotalClearedLevelCount() const;
    int StraightWinCount() const;
    void StraightWinCount(int value);  // saves the game record at once
};

}  // namespace Data
