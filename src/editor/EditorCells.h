#pragma once
// What the editor page asks of its cells (LECell, LEHelper) and of the level sources
// (LevelSourceIO): making the 81 cell views, moving a level's board between the level record and
// the cells, and reading and writing a level's source file of the current data set (the assets
// rebuilt after a write).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Data {
class Level;
}
namespace engine {
class GameObject;
}
class LECell;

namespace EditorCells {

// The view "Cell_<k>" under `parent` with its cell of index k; the page places it.
engine::GameObject* CreateCell(engine::GameObject& parent, int k, engine::Ref<LECell>* cell);
// The cells the painting works on, in index order.
void SetCells(const std::vector<engine::Ref<LECell>>& cells);

// The first theme's level count in the current data set, and the index of the level with a key.
int LevelCount();
std::optional<int> IndexOfKey(const std::string& key);

// Level `index` of the first theme, read from its source; none with the reason.
std::shared_ptr<Data::Level> ReadLevel(int index, std::string* error);
// The level's board into the cells, whole or not at all (false with the reason).
bool CellsFromLevel(const Data::Level& level, std::string* error);
// The cells into the level's board, markers and presets.
void CellsToLevel(Data::Level& level);
// Writes the level as level `index` of the first theme; the issues found, none when written.
std::vector<std::string> WriteLevel(int index, const Data::Level& level);
// Appends the level after the theme's last (`index` must be the theme's level count); `made`
// names the new file and key.
std::vector<std::string> WriteNewLevel(int index, const Data::Level& level, std::string* made);

}  // namespace EditorCells
