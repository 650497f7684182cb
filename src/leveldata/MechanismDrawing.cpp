/*
 * Turns shapes drawn on the 9 by 9 board into per-cell info text, and puts entries into a level's
 * cells. DrawBelt and DrawPlate work out for each cell the side the belt comes in by and the side
 * it leaves by, and return the cells without touching a level. AddEntry and SetPanel are the
 * functions that change one, finding the cell through CellIndex.
 */
#include "leveldata/MechanismDrawing.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Json.h"
#include "leveldata/ExtraData.h"
#include "leveldata/Level.h"

namespace Data::MechanismDrawing {
namespace {

// Sides as the belt info numbers them: left, down, right, up.
constexpr int kLeft = 0, kDown = 1, kRight = 2, kUp = 3;
// Written as `t` in the belt info. Closed belts and plates consist of kMiddle cells only.
constexpr int kBegin = 0, kMiddle = 1, kEnd = 2;

// Meant for neighbouring cells, where just one coordinate differs; y grows upward. The sides are
// numbered so that (side + 2) % 4 is the opposite one: left 0 and right 2, down 1 and up 3.
int Side(Point from, Point to) {
    if (to.x < from.x) return kLeft;
    if (to.y < from.y) return kDown;
    if (to.x > from.x) return kRight;
    return kUp;
}

Point Toward(Point from, int side) {
    switch (side) {
        case kLeft:
            return {from.x - 1, from.y};
        case kDown:
            return {from.x, from.y - 1};
        case kRight:
            return {from.x + 1, from.y};
        default:
            return {from.x, from.y + 1};
    }
}

std::string BeltInfo(int type, int dirIn, int dirOut, int image, int portal) {
    engine::json::Writer out;
    out.Field("t", type).Field("i", dirIn).Field("o", dirOut).Field("it", image).Field("pi", portal);
    return out.Text();
}

// Cells are stored row by row from the top: (0,8) is 0, (0,7) is 9 and (8,0) is 80. x has to be
// within 0 to 8, since a larger one would run on into the next row.
size_t CellIndex(Point pt) {
    return static_cast<size_t>((8 - pt.y) * 9 + pt.x);
}

}  // namespace

std::optional<std::vector<BeltCell>> DrawBelt(const std::vector<Point>& path, int entryPortal, int exitPortal,
                                              std::string& error) {
    if (path.size() < 2) {
        error = "a belt needs at least two cells";
        return std::nullopt;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const Point p = path[i];
        if (p.x < 0 || p.x > 8 || p.y < 0 || p.y > 8) {
            error = "cell " + p.ToString() + " is off the board";
            return std::nullopt;
        }
        // Each cell holds one belt piece with one way in and one way out, so a path may not cross
        // itself.
        if (std::count(path.begin(), path.end(), p) > 1) {
            error = "cell " + p.ToString() + " is on the belt twice";
            return std::nullopt;
        }
        if (i > 0 && std::abs(p.x - path[i - 1].x) + std::abs(p.y - path[i - 1].y) != 1) {
            error = "cell " + p.ToString() + " is not next to " + path[i - 1].ToString();
            return std::nullopt;
        }
    }
    const size_t last = path.size() - 1;
    const int firstOut = Side(path[0], path[1]);
    // The belt is a loop when the last cell lies straight behind the first. (1,0), (2,0), ...
    // (0,0) leaves to the right and has (0,0) on its left, so it is closed. A ring that starts on
    // a corner cell doesn't meet this and is drawn as an open belt.
    const bool closed = Toward(path[0], (firstOut + 2) % 4) == path[last];
    std::vector<BeltCell> cells;
    for (size_t i = 0; i <= last; ++i) {
        int type = kMiddle, dirIn, dirOut, portal = 0;
        if (i == 0) {
            dirOut = firstOut;
            dirIn = (dirOut + 2) % 4;
            // Portals belong to the two ends of an open belt; a loop ignores both arguments.
            if (!closed) type = kBegin, portal = entryPortal;
        } else if (i == last) {
            dirIn = Side(path[i], path[i - 1]);
            // An open end has no next cell, so the belt leaves straight on, opposite to where it
            // came in.
            dirOut = closed ? Side(path[i], path[0]) : (dirIn + 2) % 4;
            if (!closed) type = kEnd, portal = exitPortal;
        } else {
            dirIn = Side(path[i], path[i - 1]);
            dirOut = Side(path[i], path[i + 1]);
        }
        cells.push_back({path[i], BeltInfo(type, dirIn, dirOut, 0, portal)});
    }
    return cells;
}

// `corner` is the lower left cell, and its coordinates must be within 0 to 7 for the whole plate
// to be on the board. Clockwise, that cell has its predecessor on the right and its successor
// above, giving i 2 and o 3; the other way round they swap.
std::vector<BeltCell> DrawPlate(Point corner, bool clockwise) {
    // Clockwise with rows counted upward: up the left side, along the top, down the right side.
    std::vector<Point> ring = {
        corner, {corner.x, corner.y + 1}, {corner.x + 1, corner.y + 1}, {corner.x + 1, corner.y}};
    if (!clockwise) std::reverse(ring.begin(), ring.end());
    std::vector<BeltCell> cells;
    for (size_t i = 0; i < ring.size(); ++i) {
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const Point prev = ring[(i + ring.size() - 1) % ring.size()];
        const Point next = ring[(i + 1) % ring.size()];
        cells.push_back(
            {ring[i], BeltInfo(kMiddle, Side(ring[i], prev), Side(ring[i], next), clockwise ? 1 : 2, 0)});
    }
    return cells;
}

// Here `i` is the position in the group, not a side as in the belt info.
std::string SwitchInfo(int group, int position) {
    engine::json::Writer out;
    out.Field("gi", group).Field("i", position);
    return out.Text();
}

std::string EntryParam(const std::string& info, int strength, int color) {
    ExtraData data;
    data.strength = strength;
    data.color = color;
    data.info = info;
    return data.ToText();
}

// Appends after the cell's present entries, creating the list if there is none. A level without a
// board, or a point whose index is past its end, is left unchanged without notice.
void AddEntry(Level& level, Point pt, EntityData entry) {
    if (!level.boardDatas || CellIndex(pt) >= level.boardDatas->size()) return;
    BoardData& cell = (*level.boardDatas)[CellIndex(pt)];
    if (!cell.entityDatas) cell.entityDatas.emplace();
    cell.entityDatas->push_back(std::move(entry));
}

// Replaces the type and parameter of the first layer 0 entry and keeps its other members, so
// repeated calls don't pile up panels. Without such an entry, a new one goes to the front of the
// list.
void SetPanel(Level& level, Point pt, int panelType, const std::string& param) {
    if (!level.boardDatas || CellIndex(pt) >= level.boardDatas->size()) return;
    BoardData& cell = (*level.boardDatas)[CellIndex(pt)];
    if (!cell.entityDatas) cell.entityDatas.emplace();
    for (EntityData& e : *cell.entityDatas)
        if (e.layer == 0) {
            e.index = panelType;
            e.param = param;
            return;
        }
    cell.entityDatas->insert(cell.entityDatas->begin(), EntityData{0, panelType, false, param});
}

}  // namespace Data::MechanismDrawing
