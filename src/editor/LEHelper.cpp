/*
 * Turns pointer drags into belts and scrolls, counts what lies on the board, and moves the board
 * between the level's entries and the cells. A drag grows a path through Append, and the matching
 * End function works out each cell's info, has the cell draw it and empties the path. Loading
 * reads the whole level into plain states before it touches a cell, while saving copies the cells'
 * states and writes them out in entry order. All of it works on static lists of plain cell
 * pointers, so Cells must be filled before use and Reset called when the cells go away.
 */
#include "editor/LEHelper.h"

#include <algorithm>
#include <cstdlib>

#include "editor/LECell.h"
#include "engine/core/Log.h"
#include "leveldata/MechanismDrawing.h"
#include "obstacles/MagicScrollPanel.h"

namespace {

// A static inside the function is built on first use, so the sink is ready even if another file's
// static initialisation calls in early.
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

constexpr int kBegin = 0, kMiddle = 1, kEnd = 2;

// Marker pairs as they were where their cells still carry the marker, then the new ones.
Data::OptInts MarkerPairs(const Data::OptInts& before, const std::vector<bool>& marked) {
    // Remembers which cells already have a pair, so a cell listed twice before is written once and
    // the second loop adds only new ones. With before {3,4, 0,0} and cells 39 and 2 marked, (3,4)
    // is cell 39 and stays, (0,0) is dropped and cell 2 is added, giving {3,4, 2,0}.
    std::vector<bool> written(marked.size(), false);
    std::vector<int> out;
    if (before)
        for (size_t i = 0; i + 1 < before->size(); i += 2) {
            const int x = (*before)[i], y = (*before)[i + 1];
            if (x < 0 || x > 8 || y < 0 || y > 8) continue;
            const size_t k = static_cast<size_t>(x + 9 * y);
            if (!marked[k] || written[k]) continue;
            written[k] = true;
            out.insert(out.end(), {x, y});
        }
    for (size_t k = 0; k < marked.size(); ++k)
        if (marked[k] && !written[k]) out.insert(out.end(), {static_cast<int>(k % 9), static_cast<int>(k / 9)});
    // A list that existed but lost its last marker comes back empty, not absent.
    if (out.empty() && !before) return std::nullopt;
    return out;
}

}  // namespace

LECell* LEHelper::CellAt(int index) {
    if (index < 0 || index >= static_cast<int>(Cells.size())) return nullptr;
    return Cells[static_cast<size_t>(index)];
}

// Each coordinate is checked by itself, because (9, 0) would otherwise become index 9, which is
// the cell at (0, 1).
LECell* LEHelper::CellAt(Point pt) {
    if (pt.x < 0 || pt.x > 8 || pt.y < 0 || pt.y > 8) return nullptr;
    return CellAt(pt.x + 9 * pt.y);
}

// Only the last cell is compared, so a path may return to a cell it visited earlier. For belts,
// DrawBelt judges such a path when the drag ends.
std::vector<LECell*> LEHelper::Append(std::vector<LECell*>& path, LECell* cell) {
    if (!cell) return {};
    if (path.empty()) {
        path.push_back(cell);
        return {cell};
    }
    const Point from = path.back()->PT;
    const Point step = cell->PT - from;
    if (step == Point(0, 0)) return {};
    // The two distances add up to 1 only for a side neighbour; a diagonal step gives 2 and is
    // ignored further down.
    if (std::abs(step.x) + std::abs(step.y) == 1) {
        path.push_back(cell);
        return {cell};
    }
    // A fast pointer skips cells: along a row or column they are the ones between.
    if (step.x != 0 && step.y != 0) return {};
    std::vector<LECell*> added;
    // One coordinate of the step is 0 here, so repeating the unit step must reach the target. From
    // (2,3) to (5,3) the unit is (1,0), and (3,3), (4,3) and (5,3) are added.
    const Point unit(Sign(step.x), Sign(step.y));
    for (Point p(from.x + unit.x, from.y + unit.y);; p = Point(p.x + unit.x, p.y + unit.y)) {
        LECell* between = CellAt(p);
        // Without a cell at this position the walk stops, and the cells added so far stay in the
        // path.
        if (!between) break;
        path.push_back(between);
        added.push_back(between);
        if (p == cell->PT) break;
    }
    return added;
}

int LEHelper::GetConveyorDirection(int index, bool isIn) {
    const auto& list = conveyorList;
    const int other = isIn ? index - 1 : index + 1;
    if (index < 0 || index >= static_cast<int>(list.size()) || other < 0 || other >= static_cast<int>(list.size()))
        return -1;
    // The offset runs from the cell to its neighbour. If the cell is at (4,4) and the next at
    // (4,5), it is (0,1), which is position 3, UP.
    const Point d = list[static_cast<size_t>(other)]->PT - list[static_cast<size_t>(index)]->PT;
    for (int i = 0; i < 4; ++i)
        if (direction[i] == d) return i;
    return -1;
}

void LEHelper::EndConveyorDrawing() {
    std::vector<LECell*> cells;
    // Swapping empties the shared list at once, so each return below leaves it ready for the next
    // drag.
    cells.swap(conveyorList);
    // Cells painted for a belt that is not drawn keep no belt picture without its info.
    auto undo = [&] {
        // Cells that already carry info belong to an earlier belt and are left alone.
        for (LECell* cell : cells)
            if (cell->conveyorInfo.empty()) {
                cell->RemoveConveyor();
                cell->UpdateImageActive();
            }
    };
    if (cells.size() < 2) return undo();
    std::vector<Point> path;
    for (LECell* cell : cells) path.push_back(cell->PT);
    std::string error;
    // The level tools' belt drawing: it closes loops (a corner loop points its last cell at the
    // first) and refuses a path that repeats or skips a cell.
    auto belt = Data::MechanismDrawing::DrawBelt(path, 0, 0, error);
    if (!belt) {
        Message("The belt is not drawn: " + error);
        return undo();
    }
    // Record i is matched to cell i, so the path has to be built in the order of the cells.
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->DrawConveyor((*belt)[i].info);
}

int LEHelper::GetMagicScrollDirection() {
    using DIRECTION = MagicScrollPanel::DIRECTION;
    if (magicScrollList.size() < 2) return static_cast<int>(DIRECTION::LEFT);
    // First minus second points backwards along the path, so the signs look reversed. A drag from
    // (5,2) to (4,2) gives (1,0) and means LEFT; one from (3,3) to (3,4) gives (0,-1) and means
    // UP.
    const Point d = magicScrollList[0]->PT - magicScrollList[1]->PT;
    if (d.x > 0) return static_cast<int>(DIRECTION::LEFT);
    if (d.x < 0) return static_cast<int>(DIRECTION::RIGHT);
    return static_cast<int>(d.y <= 0 ? DIRECTION::UP : DIRECTION::DOWN);
}

void LEHelper::EndMagicScrollDrawing() {
    if (magicScrollList.size() >= 2) {
        const int dir = GetMagicScrollDirection();
        for (size_t i = 0; i < magicScrollList.size(); ++i) {
            MagicScrollPanel::Info info;
            // The first cell is tested before the last, so a path of two cells gets a BEGIN and an
            // END and no MIDDLE.
            info.type = i == 0 ? MagicScrollPanel::TYPE::BEGIN
                               : i + 1 == magicScrollList.size() ? MagicScrollPanel::TYPE::END
                                                                 : MagicScrollPanel::TYPE::MIDDLE;
            info.Dir = static_cast<MagicScrollPanel::DIRECTION>(dir);
            magicScrollList[i]->DrawMagicScroll(info.ToText());
        }
    }
    // A path of one cell is forgotten as well, without being given any info.
    magicScrollList.clear();
}

int LEHelper::GetPieceCount(int pieceIndex) {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(),
                                          [&](const LECell* c) { return c && c->pieceIndex == pieceIndex; }));
}

int LEHelper::GetPanelCount(int panelIndex, bool isStrength) {
    int total = 0;
    // With isStrength the strengths are summed instead of the panels: three panels of strength 2
    // count as 6, not 3.
    for (const LECell* c : Cells)
        if (c && c->panelIndex == panelIndex) total += isStrength ? c->pStrength : 1;
    return total;
}

int LEHelper::GetShadeCount(bool isDurability) {
    int total = 0;
    // backlayers is one less than the number of layers, hence the added 1. Two cells with 0 and 1
    // count as 2 shaded cells, or as 3 layers by durability.
    for (const LECell* c : Cells)
        if (c && c->backlayers >= 0) total += isDurability ? c->backlayers + 1 : 1;
    return total;
}

int LEHelper::GetCageCount(int cageIndex) {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(),
                                          [&](const LECell* c) { return c && c->cageIndex == cageIndex; }));
}

std::optional<std::vector<LECellState>> LEHelper::ReadBoard(const Data::Level& level, std::string& error) {
    // All cells start in the initial state, and those whose entry is missing from a short or
    // absent boardDatas simply keep it.
    std::vector<LECellState> cells(LECell::kCells);
    for (int k = 0; k < LECell::kCells; ++k) {
        // Entries run from the top row down while cells run from the bottom row up, so cell 0 is
        // entry 72 and cell 80 is entry 8.
        const int entry = LECell::EntryOf(k);
        if (!level.boardDatas || entry >= static_cast<int>(level.boardDatas->size())) continue;
        std::string why;
        auto state = LECellState::FromEntries((*level.boardDatas)[static_cast<size_t>(entry)], why);
        if (!state) {
            error = "cell " + std::to_string(k) + " (boardDatas[" + std::to_string(entry) + "]) " + why;
            return std::nullopt;
        }
        cells[static_cast<size_t>(k)] = *state;
    }
    auto mark = [&](const Data::OptInts& pairs, bool LECellState::*marker, const char* name) {
        if (!pairs) return;
        for (size_t i = 0; i + 1 < pairs->size(); i += 2) {
            const int x = (*pairs)[i], y = (*pairs)[i + 1];
            if (x < 0 || x > 8 || y < 0 || y > 8) {
                // A marker off the board is logged and skipped rather than failing the load.
                // MarkerPairs skips it too, so the next save drops the pair.
                engine::Log::Warning(std::string("LEHelper.ReadBoard : ") + name + " names a cell off the board (" +
                                     std::to_string(x) + ", " + std::to_string(y) + ")");
                continue;
            }
            cells[static_cast<size_t>(x + 9 * y)].*marker = true;
        }
    };
    mark(level.sinkerGoal, &LECellState::hasTreaserGoal, "sinkerGoal");
    mark(level.climberSpawn, &LECellState::hasPenguinSpawn, "climberSpawn");
    return cells;
}

void LEHelper::WriteBoard(const std::vector<LECellState>& cells, Data::Level& level) {
    // The board is built aside because ToEntries still reads the level. It has 81 entries however
    // many states come in.
    std::vector<Data::BoardData> board(LECell::kCells);
    std::vector<bool> goals(LECell::kCells), spawns(LECell::kCells);
    for (int k = 0; k < LECell::kCells && k < static_cast<int>(cells.size()); ++k) {
        const LECellState& cell = cells[static_cast<size_t>(k)];
        board[static_cast<size_t>(LECell::EntryOf(k))].entityDatas = cell.ToEntries(level);
        goals[static_cast<size_t>(k)] = cell.hasTreaserGoal;
        spawns[static_cast<size_t>(k)] = cell.hasPenguinSpawn;
    }
    level.boardDatas = std::move(board);
    level.sinkerGoal = MarkerPairs(level.sinkerGoal, goals);
    level.climberSpawn = MarkerPairs(level.climberSpawn, spawns);
}

bool LEHelper::LoadCells(const Data::Level& level, std::string& error) {
    // Everything that can fail comes before the first ResetAll, which is what lets a refused level
    // leave the cells untouched.
    auto states = ReadBoard(level, error);
    if (!states) return false;
    const auto& cells = Cells;
    if (cells.size() != static_cast<size_t>(LECell::kCells) || std::count(cells.begin(), cells.end(), nullptr)) {
        error = "the board has no 81 cells to take the level";
        return false;
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k]->ResetAll();
        // The cast assigns only the record part of the cell; its index, position and views stay
        // its own.
        static_cast<LECellState&>(*cells[k]) = (*states)[k];
    }
    // A trailer's start writes into its road's cells, so every cell holds its state first.
    for (LECell* cell : cells) cell->UpdateForLoadedLevelData();
    return true;
}

void LEHelper::SaveCells(Data::Level& level) {
    std::vector<LECellState> states;
    // A missing cell is saved as an initial state instead of being skipped, since skipping it
    // would shift every later cell by one.
    for (const LECell* cell : Cells) states.push_back(cell ? static_cast<const LECellState&>(*cell) : LECellState());
    WriteBoard(states, level);
}

// Columns outside 0..8 and repeats have no effect: {2, 2, 11} switches on column 2 alone.
std::array<bool, 9> LEHelper::SpawnToggles(const Data::OptInts& columns) {
    std::array<bool, 9> on{};
    if (columns)
        for (int c : *columns)
            if (c >= 0 && c < 9) on[static_cast<size_t>(c)] = true;
    return on;
}

Data::OptInts LEHelper::SpawnColumns(const Data::OptInts& before, const std::array<bool, 9>& toggles, bool changed) {
    // Returning the old list itself keeps its order, repeats and any columns the toggles cannot
    // show.
    if (!changed) return before;
    std::vector<int> out;
    for (int c = 0; c < 9; ++c)
        if (toggles[static_cast<size_t>(c)]) out.push_back(c);
    return out;
}

void LEHelper::SetMessageSink(std::function<void(const std::string&)> sink) {
    Sink() = std::move(sink);
}

void LEHelper::Message(const std::string& text) {
    engine::Log::Info("LEHelper : " + text);
    // Calling an empty std::function throws, so the sink is tested first.
    if (Sink()) Sink()(text);
}

// Drops the pointers without destroying the cells, which are not owned here. The sink goes too, so
// no later message calls into a page that is gone.
void LEHelper::Reset() {
    CurrentItem = nullptr;
    Cells.clear();
    SelectedCell = nullptr;
    Sink() = nullptr;
    conveyorList.clear();
    magicScrollList.clear();
    trailerList.clear();
}
