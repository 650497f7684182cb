/*
 * Gives a level its place in its theme, its saved record's text form and a repaired copy for play.
 * The theme's Initialize sets the owner and index that Next, Opened and GlobalIndex depend on;
 * without an owner these fall back to null, false or a base of zero. CopyForPlay runs the small
 * repair helpers on a copy and names the original level in each report.
 */
#include "leveldata/Level.h"

#include "leveldata/Theme.h"
#include "platform/Debugger.h"

namespace Data {

using Larkspire::Diagnostics::Debugger;

std::string LevelRecord::ToText() const {
    engine::json::Writer w;
    w.Field("Grade", Grade).Field("Score", Score).Field("Cleared", Cleared);
    w.Field("StraightFailCount", StraightFailCount).Field("GainedPlayRewardItem", GainedPlayRewardItem);
    return w.Text();
}

LevelRecord LevelRecord::FromJson(const Json& object) {
    LevelRecord r;
    engine::json::Reader in(object);
    in.Field("Grade", r.Grade).Field("Score", r.Score).Field("Cleared", r.Cleared);
    in.Field("StraightFailCount", r.StraightFailCount).Field("GainedPlayRewardItem", r.GainedPlayRewardItem);
    return r;
}

bool Level::Opened() {
    return theme != nullptr && theme->IsOpendLevel(*this);
}

Level* Level::Next() const {
    return theme != nullptr ? theme->LevelAt(Index + 1) : nullptr;
}

// Counts from 1 across themes: Index 4 in a theme with baseIndex 20 gives 25, and 5 when there is
// no theme.
int Level::GlobalIndex() const {
    return Index + (theme != nullptr ? theme->baseIndex : 0) + 1;
}

int Level::StraightFailCount() {
    return record().StraightFailCount;
}

void Level::StraightFailCount(int value) {
    record().StraightFailCount = value;
    SaveContext();
}

// The level does not own its theme, so the owner must outlive it and every copy made of it.
void Level::Initialize(int index, Theme* owner) {
    theme = owner;
    Index = index;
}

namespace {

std::string Name(const Level& level) {
    return level.key ? *level.key : std::string("(no key)");
}

// With length 3, {100, 200} becomes {100, 200, 0} and an absent list becomes three zeros. Four
// values stay as they are unless cut is set, in which case the fourth is dropped.
void PadTo(OptInts& values, size_t length, bool cut, const Level& level, const char* member) {
    size_t have = values ? values->size() : 0;
    if (have == length || (have > length && !cut)) return;
    Debugger::Assert(false, "Data.Level.CopyForPlay : " + Name(level) + " " + member + " has " +
                                std::to_string(have) + " entries, " + std::to_string(length) + " expected");
    if (!values) values.emplace();
    values->resize(length, 0);
}

// {3, 5, 7} becomes {3, 5}; an absent or empty list is left alone and not reported.
void WholePairs(OptInts& values, const Level& level, const char* member) {
    if (!values || values->size() % 2 == 0) return;
    Debugger::Assert(false, "Data.Level.CopyForPlay : " + Name(level) + " " + member +
                                " holds an odd number of values, the last one is dropped");
    values->pop_back();
}

EntityData EmptyPanel() {
    EntityData empty;
    empty.layer = 0;
    empty.index = 1;  // PanelDefinition::PanelType EMPTY
    empty.param = "{}";
    return empty;
}

// Layer 0 is the panel layer, the same one EmptyPanel fills.
bool HasPanel(const BoardData& cell) {
    if (!cell.entityDatas) return false;
    for (const auto& e : *cell.entityDatas)
        if (e.layer == 0) return true;
    return false;
}

}  // namespace

Level Level::CopyForPlay() {
    record();  // loaded first, so that the copy shares it
    Level copy(*this);
    PadTo(copy.scoreToReach, kStarGrades, false, *this, "scoreToReach");
    PadTo(copy.easyProbability, kColorCount, true, *this, "easyProbability");
    PadTo(copy.normalProbability, kColorCount, true, *this, "normalProbability");
    PadTo(copy.hardProbability, kColorCount, true, *this, "hardProbability");
    WholePairs(copy.sinkerGoal, *this, "sinkerGoal");
    WholePairs(copy.climberSpawn, *this, "climberSpawn");

    if (!copy.boardDatas) copy.boardDatas.emplace();
    auto& cells = *copy.boardDatas;
    // Taken before the resize, so the loop below can tell cells the asset held from cells added
    // here. With 79 cells given, the shortage is reported once and cells 79 and 80 get their
    // panels without a further report.
    const size_t given = cells.size();
    if (given < static_cast<size_t>(kBoardCells)) {
        Debugger::Assert(false, "Data.Level.CopyForPlay : " + Name(*this) + " boardDatas has " +
                                    std::to_string(cells.size()) + " cells, 81 expected");
        cells.resize(kBoardCells);
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        if (HasPanel(cells[k])) continue;
        if (k < given)
            Debugger::Assert(false, "Data.Level.CopyForPlay : " + Name(*this) + " boardDatas[" +
                                        std::to_string(k) + "] has no PANEL entry");
        if (!cells[k].entityDatas) cells[k].entityDatas.emplace();
        // Goes in at the front, so the new panel comes before the entries the cell already had.
        cells[k].entityDatas->insert(cells[k].entityDatas->begin(), EmptyPanel());
    }
    return copy;
}

}  // namespace Data
