#pragma once
// How the game's popups find the level they are about: the ready popup by its index in the first
// theme's whole level list, the fail and clear popups by the level key the page passes.
#include <vector>

#include "engine/core/Value.h"

namespace Data {
class Level;
struct MissionData;
}  // namespace Data

class PopupLevels {
  public:
    // The level at that index of the first theme, the index clamped to its last level; none when
    // there is no level at all.
    static Data::Level* FirstThemeLevel(int index);
    // A level key (text) of any theme, or an index of the first theme (int); none otherwise.
    static Data::Level* Find(const engine::Value& level);
    // The goals of the level the board plays; empty when none is loaded.
    static std::vector<Data::MissionData> CurrentMissions();
};
