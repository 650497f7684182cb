#pragma once
// What the level tools write for mechanisms drawn over several cells: the belt info of every cell of
// a drawn conveyor belt or turning plate, and the switch info of a switch group's cells. Each info
// is the short-named JSON text the board reads from a cell entry's settings ("p").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "leveldata/Level.h"
#include "leveldata/Records.h"
#include "modules/tools/Point.h"

namespace Data::MechanismDrawing {

// One cell's belt info, in drawing order.
struct BeltCell {
    Point pt;
    std::string info;
};

// A belt drawn through neighbouring cells, first to last: the first cell is the entrance, the last
// the exit, unless the last cell lies on the first cell's entry side, which closes the belt into a
// loop of middle cells. The portal numbers go on the entrance and the exit of an open belt. None
// (with the reason in `error`) for fewer than two cells, a repeated cell or a step that is not to a
// neighbour.
std::optional<std::vector<BeltCell>> DrawBelt(const std::vector<Point>& path, int entryPortal, int exitPortal,
                                              std::string& error);
// A turning plate over the 2 x 2 square whose bottom-left cell is `corner`.
std::vector<BeltCell> DrawPlate(Point corner, bool clockwise);
// The switch info of the cell at `position` in group `group`.
std::string SwitchInfo(int group, int position);

// The entry text of a cell with that info: strength 0, no colour.
std::string EntryParam(const std::string& info, int strength = 0, int color = 0);
// Adds the entry to the level's cell at pt (boardDatas are stored top row first).
void AddEntry(Level& level, Point pt, EntityData entry);
// Replaces the parameter of the cell's PANEL entry, or adds a PANEL entry of `panelType`.
void SetPanel(Level& level, Point pt, int panelType, const std::string& param);

}  // namespace Data::MechanismDrawing
