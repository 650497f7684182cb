#pragma once
// The editor's shared state: the current palette tool, the 81 cells, the paths of the drag under
// way, and the counts over the board that the conditions inspector reads.
//
// Paths take cells through Append: a repeat of the last cell is dropped, a step to a neighbour is
// kept, a jump along a row or column brings the cells between along, and any other jump is
// ignored, so a path never holds two cells that are not neighbours one after the other.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leveldata/Level.h"
#include "modules/tools/Point.h"

class LEItem;
class LECell;
struct LECellState;

class LEHelper {
  public:
    // The current palette tool; none until one is chosen.
    static inline LEItem* CurrentItem = nullptr;
    // Position = cell index; set by the page before any cell is painted or loaded.
    static inline std::vector<LECell*> Cells;
    // Nothing in the editor reads it.
    static inline LECell* SelectedCell = nullptr;
    // The cell of that index, or none outside 0..80 (or before the page set the cells).
    static LECell* CellAt(int index);
    static LECell* CellAt(Point pt);

    // Offsets of LEFT, DOWN, RIGHT, UP: positions 0..3, the direction numbers of the info records.
    static inline const Point direction[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

    static inline std::vector<LECell*> conveyorList;
    static inline std::vector<LECell*> magicScrollList;
    static inline std::vector<LECell*> trailerList;

    // Adds a cell to a path by the rule above; answers the cells added, in order (none when the
    // cell was dropped or ignored).
    static std::vector<LECell*> Append(std::vector<LECell*>& path, LECell* cell);

    // The side of the path's neighbouring cell (before it when isIn, after it otherwise) as a
    // direction number, or -1 when the two are not neighbours.
    static int GetConveyorDirection(int index, bool isIn);
    // Ends a conveyor drag: two or more cells become a belt through the level tools' belt drawing
    // (a path it refuses draws nothing and says why); the list is cleared in every case.
    static void EndConveyorDrawing();
    // The one direction of a scroll path, from its first two cells.
    static int GetMagicScrollDirection();
    // Ends a scroll drag: two or more cells get their part and the path's direction.
    static void EndMagicScrollDrawing();

    static int GetPieceCount(int pieceIndex);
    static int GetPanelCount(int panelIndex, bool isStrength);
    static int GetShadeCount(bool isDurability);
    static int GetCageCount(int cageIndex);

    // ---- the board and the level ----
    // Cell k is described by entry LECell::EntryOf(k); the treasure-goal and penguin-spawn markers
    // are the level's sinkerGoal and climberSpawn (x, y pairs). None (and why, naming the cell)
    // when an entry cannot be read.
    static std::optional<std::vector<LECellState>> ReadBoard(const Data::Level& level, std::string& error);
    // Writes boardDatas, sinkerGoal and climberSpawn; marker pairs keep their order, new ones
    // follow in cell order, and an absent list stays absent while no cell has that marker.
    static void WriteBoard(const std::vector<LECellState>& cells, Data::Level& level);
    // ReadBoard into Cells, every cell then drawn; on failure the cells keep what they had.
    static bool LoadCells(const Data::Level& level, std::string& error);
    static void SaveCells(Data::Level& level);

    // Spawn-column toggles from a column list (an absent list: all off).
    static std::array<bool, 9> SpawnToggles(const Data::OptInts& columns);
    // The list for toggles: the list as it was while no toggle changed (absent stays absent),
    // else the columns switched on, in order ([] when none).
    static Data::OptInts SpawnColumns(const Data::OptInts& before, const std::array<bool, 9>& toggles, bool changed);

    // Where the cells send what the designer should read (a refused drawing); the page shows it.
    // Without one the text goes to the log only.
    static void SetMessageSink(std::function<void(const std::string&)> sink);
    static void Message(const std::string& text);

    // Forgets the cells, the tool and the paths (a page that goes away, a test that starts).
    static void Reset();
};
