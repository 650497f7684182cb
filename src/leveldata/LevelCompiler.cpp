/*
 * Turns the JSON source of a level set into a checked data root, and a folder of sets into binary
 * assets. Load reads the root file, replaces file names by the records in those files, expands
 * drawn mechanisms into board entries, builds the typed root and can then check it. Faults travel
 * as a member path with a message. Locate turns them into file, owner and member through the
 * origins recorded while files were pulled in, so a file's origin has to be recorded before faults
 * in it are located. BuildAll loads the sets, compares their keys with each other and writes
 * assets when no issue was found; Dump goes the other way, from asset to JSON text.
 */
#include "leveldata/LevelCompiler.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "leveldata/CakeInfoRecords.h"
#include "leveldata/DataBuilder.h"
#include "leveldata/ExtraData.h"
#include "leveldata/LevelJson.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/MechanismDrawing.h"

namespace fs = std::filesystem;
using engine::json::Json;

namespace tools {
namespace {

// Type numbers the board knows; a number outside these lists is a typo in a source.
const std::set<int> kPanelTypes = {0,  1,  2,  3,  4,  6,  7,  8,  22, 26, 27, 30,
                                   31, 33, 35, 55, 56, 57, 65, 66, 67, 68, 69};
const std::set<int> kPieceTypes = {0,  1,  2,  3,  4,  5,  8,  14, 19, 20, 26, 27,
                                   28, 29, 35, 36, 41, 42, 43, 44, 50, 51, 52, 53};
// Cage kinds are checked against this set in Checker::Entity, in the same way as panel and piece
// types. Layers 1 to 3 have no such set, so their index passes unchecked.
const std::set<int> kCageKinds = {1, 2};
// The piece types a dispenser can release.
const std::set<int> kDispenserTypes = {1, 2, 3, 4, 8, 14, 20, 26, 27, 52};
constexpr int kDispenserPanel = 4;
// Layer numbers run from 0 to kLayerCount - 1. What an entry's index means depends on its layer,
// so the layer has to be tested before the index is.
constexpr int kLayerPanel = 0, kLayerPiece = 4, kLayerCage = 5, kLayerCount = 6;
constexpr int kMissionKinds = 18, kCollectJewel = 0, kCollectKey = 2, kTreasureSorts = 4;
// Colour weights and colour goals use 0..5, while the colour in an entry's parameter may go up to
// kColors itself, 0..6.
constexpr int kColumns = 9, kColors = 6;

// Builds paths such as "themes[0]" with a zero-based index. SplitOwner and OriginOf parse and
// compare this exact form, so the spelling must not change in one place alone.
std::string Item(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Returns nullopt and fills error when the file cannot be opened or parsed. The error text is a
// predicate without a subject, since the caller puts the file name in front of it.
std::optional<Json> ReadJsonFile(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    engine::json::ParseError problem;
    auto json = engine::json::Parse(buffer.str(), problem);
    if (!json) error = "is not valid JSON: " + problem.Text();
    return json;
}

// Mechanisms drawn over several cells are written in a level source as what was drawn, and expanded
// here into the cell entries the board reads:
//   "belts":        [{"cells": [[x, y], ...], "entryPortal": 0, "exitPortal": 0}]  conveyor belts
//   "plates":       [{"corner": [x, y], "clockwise": true}]                       turning plates
//   "switchGroups": [{"group": 1, "cells": [[x, y], ...]}]                         in Index order
// The members are taken out of the level, so the record is read as usual.
class MechanismExpander {
  public:
    explicit MechanismExpander(std::vector<LevelCompiler::PathIssue>& issues) : issues_(issues) {}

    void Expand(Json& level, const std::string& path) {
        // A level that is not an object is left untouched here.
        if (!level.is_object()) return;
        Json* board = level.contains("boardDatas") ? &level["boardDatas"] : nullptr;
        // Moves the member's list out and erases the member before any check, so it is gone from
        // the level even when it is reported as faulty. A level without the member needs no board,
        // because the test for 81 cells comes after the lookup.
        auto take = [&](const char* member, auto each) {
            auto it = level.find(member);
            if (it == level.end()) return;
            Json list = std::move(*it);
            level.erase(it);
            const std::string where = path + "." + member;
            if (!list.is_array()) return Add(where, "expected a list");
            if (!board || !board->is_array() || board->size() != 81)
                return Add(where, "needs the level's 81 boardDatas");
            // The index goes into the path, so an issue names the single belt, plate or group that
            // failed while the rest of the list is still expanded.
            for (size_t i = 0; i < list.size(); ++i) each(list[i], Item(where, i));
        };
        take("belts", [&](const Json& belt, const std::string& where) {
            std::vector<Point> cells;
            // Points also proves that belt is an object, which the Int lookups below rely on.
            if (!Points(belt, "cells", where, cells)) return;
            std::string error;
            auto drawn = Data::MechanismDrawing::DrawBelt(cells, Int(belt, "entryPortal"),
                                                          Int(belt, "exitPortal"), error);
            if (!drawn) return Add(where, error);
            // Nothing reaches the board before the whole belt has been drawn without an error, so
            // a rejected belt leaves no partial entries.
            for (const auto& c : *drawn)
                AddEntry(*board, c.pt, 1, 0, Data::MechanismDrawing::EntryParam(c.info));
        });
        take("plates", [&](const Json& plate, const std::string& where) {
            std::vector<Point> corner;
            // The single corner is wrapped as a one-cell list so that Points can apply the same
            // type and range checks to it as to the other mechanisms.
            if (!Points(Json::object({{"cells", Json::array({plate.value("corner", Json())})}}), "cells",
                        where, corner))
                return;
            // The corner is the lowest x and y of the square, which also covers x + 1 and y + 1.
            // With cells 0..8, a corner coordinate of 8 would put half of the plate off the board.
            if (corner[0].x > 7 || corner[0].y > 7)
                return Add(where, "a plate needs the 2 x 2 square on the board");
            const bool clockwise = plate.value("clockwise", true);
            for (const auto& c : Data::MechanismDrawing::DrawPlate(corner[0], clockwise))
                AddEntry(*board, c.pt, 1, 0, Data::MechanismDrawing::EntryParam(c.info));
        });
        // A switch's place in the cells list becomes its index within the group, so reordering the
        // list changes the data. The switch takes over the cell's panel entry and adds no second
        // one.
        take("switchGroups", [&](const Json& group, const std::string& where) {
            std::vector<Point> cells;
            if (!Points(group, "cells", where, cells)) return;
            const int number = Int(group, "group");
            for (size_t i = 0; i < cells.size(); ++i)
                SetPanel(*board, cells[i], kSwitchPanel,
                         Data::MechanismDrawing::EntryParam(
                             Data::MechanismDrawing::SwitchInfo(number, static_cast<int>(i)), 1, 0));
        });
    }

  private:
    static constexpr int kSwitchPanel = 31;

    void Add(const std::string& path, const std::string& message) { issues_.push_back({path, message}); }
    // An absent or non-integer member counts as 0, so a belt without portal numbers is drawn with
    // 0 for both. The argument has to be an object.
    static int Int(const Json& j, const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
    }
    // Collects the cells into out and stops at the first bad one after reporting it. On false, out
    // may already hold the cells before the bad one, so callers must drop it.
    bool Points(const Json& j, const char* member, const std::string& where, std::vector<Point>& out) {
        auto it = j.is_object() ? j.find(member) : j.end();
        if (it == j.end() || !it->is_array() || it->empty()) {
            Add(where + "." + member, "expected a list of [x, y] cells");
            return false;
        }
        for (const Json& p : *it) {
            // The order of the tests matters: shape and integer type are settled before get<int>
            // reads a value, and both coordinates must lie in 0..8.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer() ||
                p[0].get<int>() < 0 || p[0].get<int>() > 8 || p[1].get<int>() < 0 || p[1].get<int>() > 8) {
                Add(where + "." + member, "cell " + p.dump() + " is not [x, y] on the board");
                return false;
            }
            out.push_back({p[0].get<int>(), p[1].get<int>()});
        }
        return true;
    }
    static Json& Cell(Json& board, Point pt) {
        // The board list starts with the row y = 8 and ends with y = 0, while x runs upwards. Cell
        // [2, 3] is therefore element (8 - 3) * 9 + 2 = 47.
        Json& cell = board[static_cast<size_t>((8 - pt.y) * 9 + pt.x)];
        // A cell or entityDatas member of the wrong type is replaced by an empty one, so the
        // returned reference is to an array that entries can be added to.
        if (!cell.is_object()) cell = Json::object();
        if (!cell.contains("entityDatas") || !cell["entityDatas"].is_array())
            cell["entityDatas"] = Json::array();
        return cell["entityDatas"];
    }
    // Appends without looking for an entry of the same layer, so two belts drawn over one cell
    // leave two layer 1 entries there.
    static void AddEntry(Json& board, Point pt, int layer, int index, const std::string& param) {
        Cell(board, pt).push_back(
            Json{{"layer", layer}, {"index", index}, {"startPiece", false}, {"param", param}});
    }
    static void SetPanel(Json& board, Point pt, int index, const std::string& param) {
        // Rewrites the first layer 0 entry in place and keeps its other members, such as
        // startPiece. An entry without a layer member counts as layer 0. Without such an entry, a
        // new one is put at the front of the list.
        Json& entries = Cell(board, pt);
        for (Json& e : entries)
            if (e.is_object() && e.value("layer", 0) == 0) {
                e["index"] = index;
                e["param"] = param;
                return;
            }
        entries.insert(entries.begin(),
                       Json{{"layer", 0}, {"index", index}, {"startPiece", false}, {"param", param}});
    }

    std::vector<LevelCompiler::PathIssue>& issues_;
};

// Pulls the records of separate files into one JSON tree and notes in the set's origins which path
// came from which file. Inline is called again from its own visit callback to reach the lists
// inside a record that was just loaded.
class Assembler {
  public:
    explicit Assembler(CompiledSet& set) : set_(set) {}

    // Replaces string elements of `member` by the records of the files they name.
    void Inline(Json& object, const char* member, const fs::path& dir, const std::string& path,
                const std::function<void(Json&, const fs::path&, const std::string&)>& visit) {
        // An absent member, or one that is not a list, is passed over without an issue.
        auto it = object.find(member);
        if (it == object.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) {
            Json& element = (*it)[i];
            // At the top level path is empty and the element is "themes[0]"; inside a theme it
            // becomes "themes[0].levels[3]".
            std::string elementPath = Item(path.empty() ? member : path + "." + member, i);
            fs::path file;
            if (element.is_string()) {
                file = dir / element.get<std::string>();
                // A theme may be named by its folder, and its record is then the theme.json in it.
                if (std::string_view(member) == "themes" && fs::is_directory(file)) file /= "theme.json";
                std::string error;
                auto loaded = ReadJsonFile(file, error);
                if (!loaded) {
                    issues.push_back({elementPath, file.string() + " " + error});
                    // The unreadable element becomes an empty object and keeps its place, so the
                    // indices of later elements and the paths built from them stay right. It is
                    // not visited.
                    element = Json::object();
                    continue;
                }
                element = std::move(*loaded);
                // Recorded before the visit, so the outer file's origin is in the list ahead of
                // those of the files it names.
                set_.origins.emplace_back(elementPath, file);
            }
            // File names inside a loaded record are relative to that record's own folder. A record
            // written in place has no file of its own and keeps the folder of the record around
            // it.
            if (visit) visit(element, file.empty() ? dir : file.parent_path(), elementPath);
        }
    }

    // Gathered as bare paths and located after assembly is finished, because Locate reads the
    // owners' keys from the assembled tree. MechanismExpander adds to the same list.
    std::vector<LevelCompiler::PathIssue> issues;

  private:
    CompiledSet& set_;
};

// The origin file of a member path: the longest recorded path that the member lies in.
const std::pair<std::string, fs::path>* OriginOf(const CompiledSet& set, const std::string& path) {
    // For "themes[0].levels[3].key" the origins "", "themes[0]" and "themes[0].levels[3]" can all
    // match, and the longest is the file that holds the member. The root file's empty path matches
    // any path. The result points into set.origins, so it holds until that list changes.
    const std::pair<std::string, fs::path>* best = nullptr;
    for (const auto& origin : set.origins) {
        const std::string& p = origin.first;
        // The character after the prefix must end the path or start a new step; otherwise an
        // origin "ab" would also claim the member "abc".
        bool inside =
            p.empty() || (path.compare(0, p.size(), p) == 0 &&
                          (path.size() == p.size() || path[p.size()] == '.' || path[p.size()] == '['));
        if (inside && (best == nullptr || p.size() > best->first.size())) best = &origin;
    }
    return best;
}

// Splits "themes[0].levels[3].scoreToReach" into its owner record and the member within it.
struct OwnerPath {
    // An index of -1 means that the path has no such owner, and member then holds the whole
    // remaining path.
    int theme = -1, index = -1;
    std::string kind;  // "levels", "episodes" or empty
    std::string ownerPath, member;
};

OwnerPath SplitOwner(const std::string& path) {
    OwnerPath out;
    out.member = path;
    int theme = -1, index = -1, used = 0;
    char kind[16] = {};
    // The %n count is stored only if the closing bracket matched too, and it does not add to
    // sscanf's result. That is why used > 0 is tested as well as the result of 1.
    if (std::sscanf(path.c_str(), "themes[%d]%n", &theme, &used) == 1 && used > 0) {
        out.theme = theme;
        out.ownerPath = path.substr(0, used);
        std::string rest = path.substr(used);
        int used2 = 0;
        // The width 15 leaves room for the terminator in kind[16]. For
        // "themes[0].levels[3].scoreToReach", used is 9 and used2 is 10, which gives the owner
        // path "themes[0].levels[3]" and the member "scoreToReach". Another list name leaves the
        // theme as the owner.
        if (std::sscanf(rest.c_str(), ".%15[a-z][%d]%n", kind, &index, &used2) == 2 && used2 > 0 &&
            (std::string(kind) == "levels" || std::string(kind) == "episodes")) {
            out.kind = kind;
            out.index = index;
            out.ownerPath += rest.substr(0, used2);
            rest = rest.substr(used2);
        }
        // The member is empty when the path names the record itself. The leading dot is dropped if
        // there is one.
        out.member = rest.empty() ? "" : rest.substr(rest[0] == '.' ? 1 : 0);
    }
    return out;
}

// Gives nullptr for a wrong type, an absent list or an index out of range, so it can be used on
// JSON that has not been validated yet.
const Json* At(const Json& json, const char* member, int index) {
    if (!json.is_object()) return nullptr;
    auto it = json.find(member);
    if (it == json.end() || !it->is_array() || index < 0 || index >= static_cast<int>(it->size()))
        return nullptr;
    return &(*it)[index];
}

std::string KeyOf(const Json* record) {
    if (record == nullptr || !record->is_object()) return "";
    auto it = record->find("key");
    return it != record->end() && it->is_string() ? it->get<std::string>() : "";
}

// Works on the assembled JSON and not on the typed root, so an issue can name its owner even when
// building the root failed.
LevelIssue Locate(const CompiledSet& set, const Json& assembled, const std::string& path,
                  const std::string& message) {
    LevelIssue issue;
    issue.message = message;
    const auto* origin = OriginOf(set, path);
    issue.file = origin != nullptr ? origin->second.string() : "";
    OwnerPath owner = SplitOwner(path);
    issue.member = owner.member;
    if (owner.theme >= 0) {
        const Json* theme = At(assembled, "themes", owner.theme);
        std::string themeKey = KeyOf(theme);
        // A record without a usable key is named by its position counted from 1, so themes[0]
        // becomes "#1".
        std::string themeName =
            themeKey.empty() ? "#" + std::to_string(owner.theme + 1) : "\"" + themeKey + "\"";
        if (owner.kind.empty()) {
            issue.owner = "theme " + themeName;
        } else {
            std::string key = KeyOf(theme != nullptr ? At(*theme, owner.kind.c_str(), owner.index) : nullptr);
            std::string what = owner.kind == "levels" ? "level " : "episode ";
            // A level or episode with a key is named by that key alone. Without one it is named by
            // position, and the theme is added because a position means something only within its
            // theme.
            issue.owner =
                what + (key.empty() ? "#" + std::to_string(owner.index + 1) + " of theme " + themeName
                                    : "\"" + key + "\"");
        }
    }
    return issue;
}

// Accepts an optional minus sign and decimal digits, nothing else: "12" and "-3" pass, while "+3",
// " 3", "-" and an empty text fail. On failure out is left as it was.
bool ParseCount(const Data::OptString& text, int& out) {
    if (!text || text->empty()) return false;
    const std::string& s = *text;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    // At most nine digits keep the value below 1,000,000,000, so std::stoi cannot overflow a
    // 32-bit int and throw.
    if (s.size() - i > 9) return false;
    out = std::stoi(s);
    return true;
}

// ---- structures over several cells ----
// What the board would misread or refuse: belts, trailer roads, 2 x 2 groups and portal pairs,
// each reported at its cell's entry with the cell's number (x + 9y).
struct StructureIssue {
    // The index into boardDatas, not the cell number x + 9y that the message shows. member is the
    // path behind that entry and is empty when the fault belongs to the cell as a whole.
    int entry;
    std::string member;
    std::string message;
};

// Sweeps the cells once, checking each entry against its neighbours while it collects portal ends,
// trailer goals and road ends. Those collections are compared after the sweep, because a partner
// may stand in a later cell. boardDatas must be present with 81 cells, since cells are addressed
// without a bounds check, and one object serves one Run.
class StructureChecker {
  public:
    explicit StructureChecker(const Data::Level& level) : level_(level) {}

    std::vector<StructureIssue> Run() {
        std::map<int, std::vector<int>> portalEnds[3];  // by type: number -> cells
        std::set<int> goalCells, roadEnds;
        // k is the cell number x + 9y, so cells are visited from the bottom row up, while the
        // board list runs from the top row down.
        for (int k = 0; k < kCells; ++k) {
            const auto& cell = (*level_.boardDatas)[static_cast<size_t>(EntryOf(k))];
            if (!cell.entityDatas) continue;
            for (size_t i = 0; i < cell.entityDatas->size(); ++i) {
                const auto& e = (*cell.entityDatas)[i];
                // Add reports at this position, so it has to be set before any check of the entry
                // runs.
                at_ = {k, ".entityDatas[" + std::to_string(i) + "]"};
                const auto data = e.param ? ExtraDataWithPortal::TryParse(*e.param) : std::nullopt;
                if (!data) continue;  // the entry check reports it
                Json info;
                // The info is JSON text held as a string inside the parameter text, hence the
                // second parse. Without info the variable stays null, which the structure checks
                // report as missing data.
                if (data->info && !data->info->empty()) {
                    auto parsed = engine::json::Parse(*data->info);
                    if (!parsed || !parsed->is_object()) {
                        Add("info " + *data->info + " is not a JSON object");
                        continue;
                    }
                    info = std::move(*parsed);
                }
                if (e.layer == kLayerConveyor) Belt(k, info);
                if (e.layer == kLayerPortal) {
                    // The range check also guards the index into portalEnds, where slot 0 stays
                    // unused.
                    if (data->portalType != 1 && data->portalType != 2)
                        Add("portal end " + std::to_string(data->portalType) + " out of 1..2");
                    else
                        portalEnds[data->portalType][data->portalIndex].push_back(k);
                }
                if (e.layer == kLayerPiece && e.index == kTrailer) Road(k, info, roadEnds);
                if (e.layer == kLayerPiece && e.index == kTrailerGoal) goalCells.insert(k);
                if (e.layer == kLayerPanel && e.index == kBurstCake) BurstCake(k, info);
                if (e.layer == kLayerPanel && e.index == kFountain) Fountain(k, info);
            }
        }
        // Roads point to goals, so a goal that no road ends at can be known only once the roads of
        // the whole board have been read.
        for (int k : goalCells)
            if (!roadEnds.count(k)) Report(k, "", "a trailer goal that no trailer road ends at");
        // Type 1 is an entrance and type 2 an exit, so 3 - type is the opposite end. Matching goes
        // by number: several entrances may share one exit, but a number with just one kind of end
        // is reported at each of its cells.
        for (int type = 1; type <= 2; ++type)
            for (const auto& [number, cells] : portalEnds[type])
                if (!portalEnds[3 - type].count(number))
                    for (int k : cells)
                        Report(k, "", std::string("portal ") + (type == 1 ? "entrance" : "exit") + " " +
                                          std::to_string(number) + " has no " + (type == 1 ? "exit" : "entrance") +
                                          " of that number");
        return std::move(issues_);
    }

  private:
    static constexpr int kCells = 81;
    static constexpr int kLayerConveyor = 1, kLayerPortal = 3, kTrailer = 50, kTrailerGoal = 51;
    static constexpr int kBurstCake = 22, kFountain = 33;
    // Converts a cell number to its place in boardDatas: k = 29 is (2, 3) and gives (8 - 3) * 9 +
    // 2 = 47. The mapping is its own inverse.
    static int EntryOf(int k) { return (8 - k / 9) * 9 + k % 9; }
    static std::string CellName(int k) {
        return "cell " + std::to_string(k) + " (" + std::to_string(k % 9) + ", " + std::to_string(k / 9) + ")";
    }
    // Compares columns and rows separately, so a step may not wrap around the edge: cells 8 and 9
    // are (8, 0) and (0, 1) and are no neighbours, although their numbers differ by 1.
    static bool Neighbours(int a, int b) {
        return std::abs(a % 9 - b % 9) + std::abs(a / 9 - b / 9) == 1;
    }

    void Report(int k, const std::string& member, const std::string& message) {
        issues_.push_back({EntryOf(k), member, CellName(k) + ": " + message});
    }
    void Add(const std::string& message) { Report(at_.first, at_.second, message); }

    // The entries of a cell of one layer (and kind, when given).
    const Data::EntityData* Find(int k, int layer, int index = -1) const {
        const auto& cell = (*level_.boardDatas)[static_cast<size_t>(EntryOf(k))];
        if (cell.entityDatas)
            for (const auto& e : *cell.entityDatas)
                if (e.layer == layer && (index < 0 || e.index == index)) return &e;
        return nullptr;
    }
    // Any gap on the way, from a missing entry to info that is not an object, gives nullopt. The
    // group checks treat them alike as a missing quarter.
    std::optional<Json> InfoOf(const Data::EntityData* e) const {
        if (!e || !e->param) return std::nullopt;
        auto data = ExtraData::TryParse(*e->param);
        if (!data || !data->info) return std::nullopt;
        auto parsed = engine::json::Parse(*data->info);
        if (!parsed || !parsed->is_object()) return std::nullopt;
        return parsed;
    }
    // Unlike a default of 0, nullopt keeps an absent member apart from a real 0, which is a valid
    // value for the members read here.
    static std::optional<int> Int(const Json& info, const char* name) {
        auto it = info.find(name);
        if (it == info.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int>();
    }

    void Belt(int k, const Json& info) {
        if (info.is_null()) return Add("a conveyor entry without its belt info");
        const auto type = Int(info, "t"), in = Int(info, "i"), out = Int(info, "o"), image = Int(info, "it");
        if (!type || *type < 0 || *type > 2) Add("belt role (t) out of 0..2");
        if (!in || *in < 0 || *in > 3) Add("belt entry side (i) out of 0..3");
        if (!out || *out < 0 || *out > 3) Add("belt exit side (o) out of 0..3");
        if (image && (*image < 0 || *image > 2)) Add("belt image type (it) out of 0..2");
        // An absent or zero image type means there is no plate to check. Sides that are missing or
        // out of range were reported above, and no square can be worked out from them.
        if (!image || *image == 0 || !in || !out || *in < 0 || *in > 3 || *out < 0 || *out > 3) return;
        // A plate cell is one quarter of a 2 x 2 square: its two sides point into the square.
        const int x = k % 9 - ((*in == 0 || *out == 0) ? 1 : 0), y = k / 9 - ((*in == 1 || *out == 1) ? 1 : 0);
        // The sides must be one horizontal (0 or 2) and one vertical (1 or 3). Side 0 points to
        // lower x and side 1 to lower y, so those move the corner back by one. Cell 30 is (3, 3);
        // with sides 0 and 1 its square starts at (2, 2) and covers cells 20, 21, 29 and 30.
        const bool inside = (*in % 2) != (*out % 2);
        if (!inside || x < 0 || y < 0 || x > 7 || y > 7) return Add("a plate cell whose square leaves the board");
        for (int c : {x + 9 * y, x + 1 + 9 * y, x + 9 * (y + 1), x + 1 + 9 * (y + 1)}) {
            // The four cells, this one among them, must hold a conveyor entry with the same image
            // type. Find looks at the first conveyor entry of a cell. The first gap ends the
            // check, so one plate cell gives one report.
            auto other = InfoOf(Find(c, kLayerConveyor));
            if (!other || Int(*other, "it") != image)
                return Add("a plate missing its quarter at " + CellName(c));
        }
    }

    void Road(int k, const Json& info, std::set<int>& ends) {
        // A null info has no members to search, so it falls through to the same report as an
        // absent or mistyped road.
        auto it = info.is_object() ? info.find("i") : info.end();
        if (it == info.end() || !it->is_array()) return Add("a trailer without its road (i)");
        std::vector<int> road;
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= kCells)
                return Add("road cell " + v.dump() + " out of 0..80");
            road.push_back(v.get<int>());
        }
        // Its goal is its goal even when the road is wrong: one fault, one report.
        if (!road.empty()) ends.insert(road.back());
        if (road.size() < 2) return Add("a trailer road needs at least two cells");
        // The road does not begin with the trailer's own cell: its first cell must be next to it.
        // A trailer at 10 with the road [11, 20] steps right and then up, and cell 20 must hold
        // the goal piece.
        int from = k;
        for (int c : road) {
            if (!Neighbours(from, c)) return Add("road cell " + std::to_string(c) + " is not next to " + std::to_string(from));
            from = c;
        }
        if (!Find(road.back(), 4, kTrailerGoal)) Add("the road ends at " + CellName(road.back()) + ", which holds no trailer goal (51)");
    }

    void BurstCake(int k, const Json& info) {
        // The order matches the group list [k, k+1, k+9, k+10], so a plate's place in gi decides
        // which type text it must carry. In the group [20, 21, 29, 30], the plate at cell 29 must
        // be "LU".
        static const char* kTypes[] = {"LB", "RB", "LU", "RU"};
        auto gi = info.is_object() ? info.find("gi") : info.end();
        auto t = info.is_object() ? info.find("t") : info.end();
        if (gi == info.end() || !gi->is_array() || gi->size() != 4 || t == info.end() || !t->is_string())
            return Add("a burst cake plate without its group (t, gi)");
        std::vector<int> group;
        for (const auto& v : *gi) {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= kCells)
                return Add("group cell " + v.dump() + " out of 0..80");
            group.push_back(v.get<int>());
        }
        const int root = group[0];
        // A root in the last column or top row has no room for a square. The vector comparison
        // also fixes the order, so the same four cells listed differently are refused.
        if (root % 9 > 7 || root / 9 > 7 || group != std::vector<int>{root, root + 1, root + 9, root + 10})
            return Add("group " + gi->dump() + " is not a 2 x 2 square [k, k+1, k+9, k+10]");
        for (int q = 0; q < 4; ++q) {
            if (group[static_cast<size_t>(q)] == k && t->get<std::string>() != kTypes[q])
                Add("plate " + t->get<std::string>() + " stands where " + kTypes[q] + " belongs");
            auto other = InfoOf(Find(group[static_cast<size_t>(q)], 0, kBurstCake));
            // The quarters must carry an identical gi list. Two groups that overlap therefore fail
            // here, even if each looks right by itself.
            if (!other || !other->contains("gi") || (*other)["gi"] != *gi)
                return Add("a burst cake missing its quarter at " + CellName(group[static_cast<size_t>(q)]));
        }
        // The loop above proves that the group is complete, but not that this plate belongs to it;
        // a plate elsewhere that names a complete group is caught here.
        if (std::find(group.begin(), group.end(), k) == group.end()) Add("a plate outside its own group");
    }

    void Fountain(int k, const Json& info) {
        const auto index = Int(info, "i");
        if (!index || *index < 0 || *index > 3) return Add("a fountain plate without its place (i 0..3)");
        // Offsets from the root cell for places 0..3. A plate at cell 30 with place 3 has its root
        // at 30 - 10 = 20.
        static const int kOffsets[] = {0, 1, 9, 10};
        const int root = k - kOffsets[*index];
        // Subtracting the offset can wrap into the row below: cell 9 with place 1 gives root 8,
        // the last cell of row 0. That is no valid corner, so it is refused along with negative
        // roots.
        if (root < 0 || root % 9 > 7 || root / 9 > 7 || (*index % 2 == 1 && k % 9 == 0))
            return Add("a fountain whose square leaves the board");
        for (int q = 0; q < 4; ++q) {
            auto other = InfoOf(Find(root + kOffsets[q], 0, kFountain));
            // Each quarter must name its own place, so four plates with swapped places do not pass
            // as a fountain.
            if (!other || Int(*other, "i") != q)
                return Add("a fountain missing its quarter at " + CellName(root + kOffsets[q]));
        }
    }

    const Data::Level& level_;
    std::pair<int, std::string> at_;
    std::vector<StructureIssue> issues_;
};

std::vector<StructureIssue> CheckStructures(const Data::Level& level) {
    return StructureChecker(level).Run();
}

// Walks a typed root and collects value faults under their member paths, carrying on after a fault
// so that one run reports as much as it can. It remembers the keys it has met, so one object must
// serve exactly one root; reusing it would report the second root's keys as duplicates.
class Checker {
  public:
    std::vector<LevelCompiler::PathIssue> issues;

    void Add(const std::string& path, const std::string& message) { issues.push_back({path, message}); }

    void Key(const Data::OptString& key, const std::string& path) {
        if (!key || key->empty()) {
            Add(path + (path.empty() ? "" : ".") + "key", "missing; progress is stored under it");
            return;
        }
        // The game data, themes, levels and episodes share one key space, so an episode may not
        // reuse a level's key. emplace keeps the first owner, which is the one named in the
        // message.
        auto [it, fresh] = keys_.emplace(*key, path);
        if (!fresh) Add(path + ".key", "\"" + *key + "\" is already the key of " + it->second);
    }

    // Reports an absent list as well as a wrong length. Pairs and Columns, in contrast, let an
    // absent list pass.
    void Length(const Data::OptInts& values, size_t length, const std::string& path) {
        if (!values)
            Add(path, "missing; " + std::to_string(length) + " values expected");
        else if (values->size() != length)
            Add(path, std::to_string(values->size()) + " values, " + std::to_string(length) + " expected");
    }

    void Pairs(const Data::OptInts& values, const std::string& path) {
        if (values && values->size() % 2 != 0)
            Add(path, "holds an odd number of values; x, y pairs expected");
    }

    void Columns(const Data::OptInts& values, const std::string& path) {
        if (!values) return;
        for (size_t i = 0; i < values->size(); ++i)
            if ((*values)[i] < 0 || (*values)[i] >= kColumns) Add(Item(path, i), "column out of 0..8");
    }

    void Weights(const Data::OptInts& values, const std::string& path) {
        Length(values, kColors, path);
        if (!values) return;
        // Negative weights are reported and left out of the sum, so they cannot cancel positive
        // ones. The weights 5, -5, 0, 0, 0, 0 give one negative weight and a sum of 5, not a sum
        // of 0. An empty list also ends with a sum of 0.
        int sum = 0;
        for (size_t i = 0; i < values->size(); ++i) {
            if ((*values)[i] < 0)
                Add(Item(path, i), "negative colour weight");
            else
                sum += (*values)[i];
        }
        if (sum == 0) Add(path, "all colour weights are 0");
    }

    void Entity(const Data::EntityData& e, const std::string& path) {
        if (e.layer < 0 || e.layer >= kLayerCount) {
            Add(path + ".layer", "unknown layer " + std::to_string(e.layer));
            // Without a known layer, neither the index nor the colour range has a meaning, so the
            // remaining checks are skipped.
            return;
        }
        if (e.layer == kLayerPanel && !kPanelTypes.count(e.index))
            Add(path + ".index", "unknown panel type " + std::to_string(e.index));
        if (e.layer == kLayerPiece && !kPieceTypes.count(e.index))
            Add(path + ".index", "unknown piece type " + std::to_string(e.index));
        if (e.layer == kLayerCage && !kCageKinds.count(e.index))
            Add(path + ".index", "unknown cage kind " + std::to_string(e.index));
        if (!e.param) {
            Add(path + ".param", "missing; every entry carries its parameter text");
            return;
        }
        auto data = ExtraData::TryParse(*e.param);
        if (!data)
            Add(path + ".param", "not a parameter object: " + *e.param);
        // The other layers do not read a colour; the editor writes -1 there.
        else if ((e.layer == kLayerPanel || e.layer == kLayerPiece) && (data->color < 0 || data->color > kColors))
            Add(path + ".param", "colour " + std::to_string(data->color) + " out of 0..6");
    }

    // A dispenser's colour is its setting number + 1; without one the game would draw a setting
    // number from the colour bag.
    void DispenserSetting(const Data::Level& level, int color, const std::string& path) {
        // Without a settings list the count is 0 and no colour can pass. With two settings the
        // colours 1 and 2 are valid, and 0 or 3 is reported.
        const int settings =
            level.specialCreatorInfos ? static_cast<int>(level.specialCreatorInfos->size()) : 0;
        if (color < 1 || color > settings)
            Add(path, "dispenser setting " + std::to_string(color) + " out of 1.." +
                          std::to_string(settings) + " (specialCreatorInfos)");
    }

    void Level(const Data::Level& level, const std::string& path) {
        // The key is registered before the contents are checked. None of the checks below stops
        // the others, so a level can give several issues at once.
        Key(level.key, path);
        if (level.allowedMoves <= 0) Add(path + ".allowedMoves", "must be above 0");
        Length(level.scoreToReach, 3, path + ".scoreToReach");
        // The order is tested only on a list of three, as another length has been reported by the
        // line above.
        if (level.scoreToReach && level.scoreToReach->size() == 3 &&
            !std::is_sorted(level.scoreToReach->begin(), level.scoreToReach->end()))
            Add(path + ".scoreToReach", "scores must rise from one star to three");
        Weights(level.easyProbability, path + ".easyProbability");
        Weights(level.normalProbability, path + ".normalProbability");
        Weights(level.hardProbability, path + ".hardProbability");
        Pairs(level.sinkerGoal, path + ".sinkerGoal");
        Pairs(level.climberSpawn, path + ".climberSpawn");
        Columns(level.defaultSpawnColumn, path + ".defaultSpawnColumn");
        Columns(level.blockerSpawnColumn, path + ".blockerSpawnColumn");
        Columns(level.treasureSpawnColumn, path + ".treasureSpawnColumn");

        const std::string board = path + ".boardDatas";
        if (!level.boardDatas) {
            Add(board, "missing; 81 cells expected");
        } else {
            if (level.boardDatas->size() != static_cast<size_t>(Data::Level::kBoardCells))
                Add(board, std::to_string(level.boardDatas->size()) + " cells, 81 expected");
            for (size_t k = 0; k < level.boardDatas->size(); ++k) {
                const auto& cell = (*level.boardDatas)[k];
                std::string cellPath = Item(board, k) + ".entityDatas";
                int panels = 0;
                if (cell.entityDatas) {
                    for (size_t i = 0; i < cell.entityDatas->size(); ++i) {
                        const auto& e = (*cell.entityDatas)[i];
                        // Adds 1 for each layer 0 entry. A cell without entityDatas keeps 0, so an
                        // empty cell is reported below just like one that holds only pieces.
                        panels += e.layer == kLayerPanel;
                        Entity(e, Item(cellPath, i));
                        // Entity has already reported a parameter that does not parse, so a failed
                        // parse is passed over in silence here.
                        if (e.layer == kLayerPanel && e.index == kDispenserPanel && e.param)
                            if (auto data = ExtraData::TryParse(*e.param))
                                DispenserSetting(level, data->color, Item(cellPath, i) + ".param");
                    }
                }
                if (panels == 0) Add(cellPath, "no PANEL entry (layer 0)");
            }
        }

        // StructureChecker addresses entries 0..80 directly, so a board of any other size must not
        // reach it. The issue's member already starts with a dot or is empty and is appended as it
        // is.
        if (level.boardDatas && level.boardDatas->size() == static_cast<size_t>(Data::Level::kBoardCells))
            for (const auto& issue : CheckStructures(level)) Add(Item(board, issue.entry) + issue.member, issue.message);

        if (level.prePieceDatas) {
            for (size_t i = 0; i < level.prePieceDatas->size(); ++i) {
                const auto& preset = (*level.prePieceDatas)[i];
                std::string p = Item(path + ".prePieceDatas", i) + ".param";
                // An absent parameter and one that does not parse end in the same report. The
                // setting number is looked at only when the column is valid and the preset's index
                // is above 0.
                auto data = preset.param ? ExtraPresetData::TryParse(*preset.param) : std::nullopt;
                if (!data)
                    Add(p, "missing or not a preset object");
                else if (data->posx < 0 || data->posx >= kColumns)
                    Add(p, "column out of 0..8");
                else if (data->index > 0)
                    DispenserSetting(level, data->color, p);
            }
        }
        if (level.specialCreatorInfos)
            for (size_t i = 0; i < level.specialCreatorInfos->size(); ++i) {
                const int type = (*level.specialCreatorInfos)[i].spawnType;
                if (!kDispenserTypes.count(type))
                    Add(Item(path + ".specialCreatorInfos", i) + ".spawnType",
                        "piece type " + std::to_string(type) + " is not one a dispenser releases");
            }

        const std::string missions = path + ".missionDatas";
        if (!level.missionDatas || level.missionDatas->empty())
            Add(missions, "a level needs at least one goal");
        // An empty list was reported above and gives no turns here; the test guards against an
        // absent one.
        if (level.missionDatas) {
            for (size_t i = 0; i < level.missionDatas->size(); ++i) {
                const auto& m = (*level.missionDatas)[i];
                if (m.missionIndex < 0 || m.missionIndex >= kMissionKinds)
                    Add(Item(missions, i) + ".missionIndex",
                        "unknown goal kind " + std::to_string(m.missionIndex));
                // The meaning of missionType depends on the goal kind: a colour for kCollectJewel,
                // a treasure sort for kCollectKey. For other kinds it is not checked.
                if (m.missionIndex == kCollectJewel && (m.missionType < 0 || m.missionType >= kColors))
                    Add(Item(missions, i) + ".missionType", "colour out of 0..5");
                if (m.missionIndex == kCollectKey && (m.missionType < 0 || m.missionType >= kTreasureSorts))
                    Add(Item(missions, i) + ".missionType", "treasure sort out of 0..3");
                if (m.missionCount <= 0) Add(Item(missions, i) + ".missionCount", "must be above 0");
            }
        }
    }

    void Theme(const Data::Theme& theme, const std::string& path) {
        Key(theme.key, path);
        if (theme.LevelCount() == 0) Add(path + ".levels", "a theme needs levels");
        for (int j = 0; j < theme.LevelCount(); ++j) Level(*(*theme.levels)[j], Item(path + ".levels", j));
        if (!theme.episodes || theme.episodes->empty()) {
            Add(path + ".episodes", "a theme needs episodes that take its levels");
            return;
        }
        // The episodes divide the theme's levels among them, so their counts must add up to the
        // number of levels: "5" and "7" fit a theme of 12.
        int sum = 0;
        bool counted = true;
        for (size_t e = 0; e < theme.episodes->size(); ++e) {
            const auto& episode = *(*theme.episodes)[e];
            std::string ep = Item(path + ".episodes", e);
            Key(episode.key, ep);
            int n = 0;
            if (!ParseCount(episode.count, n)) {
                Add(ep + ".count", "not decimal text: " + episode.count.value_or("null"));
                counted = false;
            } else if (n < 0) {
                Add(ep + ".count", "negative");
                counted = false;
            } else {
                sum += n;
            }
        }
        // After a count that cannot be used the sum is incomplete, and comparing it would add a
        // second report for the same fault.
        if (counted && sum != theme.LevelCount())
            Add(path + ".episodes", "episode counts add up to " + std::to_string(sum) + ", the theme has " +
                                        std::to_string(theme.LevelCount()) + " levels");
    }

  private:
    // Key to the path of the record that used it first, across the whole root.
    std::map<std::string, std::string> keys_;
};

// A record's identity across sets: the file it came from, relative to its set's folder.
std::string Identity(const CompiledSet& set, const std::string& path) {
    const auto* origin = OriginOf(set, path);
    if (origin == nullptr) return path;
    // Taking the path relative to the set's folder lets records of two sets be matched by file. A
    // record without a file of its own adds its path inside that file, for example
    // "a/theme.json#.levels[2]".
    std::string file = fs::relative(origin->second, set.baseDir).generic_string();
    if (origin->first == path) return file;
    return file + "#" + path.substr(origin->first.size());
}

bool WriteFile(const fs::path& file, const std::string& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now. The stream state has
    // to be tested after this call, not before.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        std::error_code ec;
        // Removes a partly written file. A directory at that path is spared, since fs::remove
        // would delete an empty one.
        if (!fs::is_directory(file, ec)) fs::remove(file, ec);
        return false;
    }
    return true;
}

std::string Compact(const Json& json) {
    // The replace handler puts a substitute character in place of bytes that are not valid UTF-8,
    // where the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Readable but not sprawling: a value that fits on a short line stays on one line.
void Format(const Json& json, int indent, std::string& out) {
    constexpr size_t kLine = 100;
    std::string flat = Compact(json);
    // The indent counts towards the line, but the member name and the comma do not. A value of 90
    // characters stays on one line at indent 10 and is broken up at indent 12. Scalars and empty
    // containers are never split.
    if (!json.is_structured() || json.empty() || flat.size() + indent <= kLine) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    bool object = json.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // it.key() is valid for objects only, hence the guard. Passing the key through Compact
        // adds the quotes and escapes.
        if (object) out += Compact(Json(it.key())) + ": ";
        Format(*it, indent + 2, out);
    }
    out += "\n" + std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

// Joins the parts as "file: owner: member: message" and leaves out an empty owner or member
// together with its separator.
std::string LevelIssue::Text() const {
    std::string text = file.empty() ? "(source)" : file;
    if (!owner.empty()) text += ": " + owner;
    if (!member.empty()) text += ": " + member;
    return text + ": " + message;
}

// Each stage runs only if the ones before it left no issue, as it depends on their result. On a
// read, assembly or conversion fault the set comes back without a root. Issues from the final
// check leave the root in place, so a caller must look at the issues and not just at the root.
CompiledSet LevelCompiler::Load(const fs::path& source, bool check) {
    CompiledSet set;
    fs::path rootFile = fs::is_directory(source) ? source / "root.json" : source;
    set.baseDir = rootFile.parent_path();
    std::string error;
    auto json = ReadJsonFile(rootFile, error);
    if (!json) {
        // There is no JSON tree to look up an owner in yet, so this issue is built directly and
        // not through Locate.
        set.issues.push_back({rootFile.string(), "", "", error});
        return set;
    }
    // The empty path makes the root file the fallback origin for members that no other file holds.
    set.origins.emplace_back("", rootFile);

    Assembler assembler(set);
    if (json->is_object()) {
        assembler.Inline(*json, "themes", set.baseDir, "",
                         [&](Json& theme, const fs::path& dir, const std::string& path) {
                             // A theme that is not an object has no member lists to search, so it
                             // is left as it is for the later stages.
                             if (!theme.is_object()) return;
                             assembler.Inline(
                                 theme, "levels", dir, path,
                                 [&](Json& level, const fs::path&, const std::string& levelPath) {
                                     // Drawn mechanisms must be expanded before the typed root is
                                     // built, since the board reads plain cell entries. The
                                     // expander writes into the assembler's list, so its issues
                                     // stop the load like those of an unreadable file.
                                     MechanismExpander(assembler.issues).Expand(level, levelPath);
                                 });
                             assembler.Inline(theme, "episodes", dir, path, nullptr);
                         });
    }
    for (const auto& issue : assembler.issues)
        set.issues.push_back(Locate(set, *json, issue.path, issue.message));
    if (!set.issues.empty()) return set;
    // ---- cakes ----
    for (const auto& issue : WriteCakeInfoRecords(*json))
        set.issues.push_back(Locate(set, *json, issue.path, issue.message));
    if (!set.issues.empty()) return set;
    // ---- end of cakes ----

    try {
        // The root is set only when the conversion succeeds. The exception carries a member path,
        // so it can be located like any other issue.
        set.root = Data::LevelJson::RootFromJson(*json);
    } catch (const Data::LevelJsonError& e) {
        set.issues.push_back(Locate(set, *json, e.Path(), e.Message()));
        return set;
    }
    if (check)
        for (const auto& issue : Check(*set.root))
            set.issues.push_back(Locate(set, *json, issue.path, issue.message));
    return set;
}

// Uses a fresh Checker, so keys are compared within this root only; comparison between sets is
// left to CheckAcrossSets.
std::vector<LevelCompiler::PathIssue> LevelCompiler::Check(const Data::Root& root) {
    Checker checker;
    if (!root.gameData)
        checker.Add("gameData", "missing; the game's own progress is stored under its key");
    else
        checker.Key(root.gameData->key, "gameData");
    if (root.ThemeCount() == 0) checker.Add("themes", "a set needs at least one theme");
    for (int i = 0; i < root.ThemeCount(); ++i) checker.Theme(*(*root.themes)[i], Item("themes", i));
    return checker.issues;
}

// Two maps check both directions: a record must have the same key in each set, and a key must
// stand for the same record. The first set to mention a record or key becomes the reference, so
// the order of the sets decides which one gets the report.
std::vector<LevelIssue> LevelCompiler::CheckAcrossSets(
    const std::vector<std::pair<std::string, CompiledSet>>& sets) {
    struct Seen {
        // In byIdentity the member key holds the record's key; in byKey it holds the record's
        // identity.
        std::string key, set, file;
    };
    std::map<std::string, Seen> byIdentity;  // identity -> first key seen
    std::map<std::string, Seen> byKey;       // key -> first identity seen
    std::vector<LevelIssue> issues;

    for (const auto& [name, set] : sets) {
        if (!set.root) continue;
        auto visit = [&](const Data::OptString& key, const std::string& path, const std::string& owner) {
            // An absent or empty key is a matter for Checker::Key, and storing it here would make
            // unrelated records look alike.
            if (!key || key->empty()) return;
            std::string identity = Identity(set, path);
            const auto* origin = OriginOf(set, path);
            std::string file = origin != nullptr ? origin->second.string() : "";
            // emplace does not overwrite, so later sets are compared with the first one and not
            // with the set just before them.
            auto [it, fresh] = byIdentity.emplace(identity, Seen{*key, name, file});
            if (!fresh && it->second.key != *key)
                issues.push_back({file, owner, "key",
                                  "\"" + *key + "\" differs from \"" + it->second.key +
                                      "\" of the same record in set " + it->second.set +
                                      "; progress is keyed by it"});
            auto [kt, freshKey] = byKey.emplace(*key, Seen{identity, name, file});
            // Catches the opposite case, such as a copied level file whose key was not changed:
            // the files differ but the key is the same.
            if (!freshKey && kt->second.key != identity)
                issues.push_back({file, owner, "key",
                                  "\"" + *key + "\" names " + kt->second.key + " in set " + kt->second.set +
                                      "; one key must name one record in every set"});
        };
        const Data::Root& root = *set.root;
        if (root.gameData) visit(root.gameData->key, "gameData", "");
        for (int i = 0; i < root.ThemeCount(); ++i) {
            const auto& theme = *(*root.themes)[i];
            std::string tp = Item("themes", i);
            visit(theme.key, tp, "theme \"" + theme.key.value_or("") + "\"");
            for (int j = 0; j < theme.LevelCount(); ++j)
                visit((*theme.levels)[j]->key, Item(tp + ".levels", j),
                      "level \"" + (*theme.levels)[j]->key.value_or("") + "\"");
            for (int e = 0; e < theme.EpisodeCount(); ++e)
                visit((*theme.episodes)[e]->key, Item(tp + ".episodes", e),
                      "episode \"" + (*theme.episodes)[e]->key.value_or("") + "\"");
        }
    }
    return issues;
}

// Runs in three phases: load and check the sets, write temporary files, then rename them. An empty
// result means that the assets were written; any issue in the first phase returns before the
// output folder is touched.
std::vector<LevelIssue> LevelCompiler::BuildAll(const fs::path& levelsDir, const fs::path& outDir) {
    std::vector<std::pair<std::string, CompiledSet>> sets;
    std::vector<LevelIssue> issues;
    std::error_code ec;
    std::vector<fs::path> dirs;
    for (const auto& entry : fs::directory_iterator(levelsDir, ec))
        if (entry.is_directory() && fs::exists(entry.path() / "root.json")) dirs.push_back(entry.path());
    // If the folder cannot be opened, the iterator equals the end and the loop does not run, so
    // the error code has to be looked at before the empty list is taken to mean that there are no
    // sets.
    if (ec) return {{levelsDir.string(), "", "", "cannot be listed: " + ec.message()}};
    // MASTER first: the other sets are checked against it.
    std::sort(dirs.begin(), dirs.end(), [](const fs::path& a, const fs::path& b) {
        // false sorts before true, so the pair puts MASTER ahead and orders the remaining folders
        // by path, which keeps the sequence of reports stable.
        return std::make_pair(a.filename() != "MASTER", a) < std::make_pair(b.filename() != "MASTER", b);
    });
    for (const auto& dir : dirs) {
        sets.emplace_back(dir.filename().string(), Load(dir));
        for (const auto& issue : sets.back().second.issues) issues.push_back(issue);
    }
    if (sets.empty()) return {{levelsDir.string(), "", "", "holds no set folder with a root.json"}};
    // Sets that failed to load have no root and are skipped there, so the others are still
    // compared and the issues of all stages come back together.
    for (const auto& issue : CheckAcrossSets(sets)) issues.push_back(issue);
    if (!issues.empty()) return issues;

    // The error code is not looked at here; if the folder could not be made, the first write below
    // fails and reports it.
    fs::create_directories(outDir, ec);
    // Every asset is written beside its file first and only then renamed over it, so a failed
    // write leaves all of them as they were.
    std::vector<std::pair<fs::path, fs::path>> written;  // temp -> asset
    for (const auto& [name, set] : sets) {
        // Dereferencing the root is valid because Load either sets it or adds an issue, and with
        // any issue this point is not reached.
        std::string bytes = LevelWriter::Write(*set.root);
        std::vector<std::string> names = {"Data.Root." + name + ".bin"};
        // MASTER is also written under the name without a set, with the same bytes.
        if (name == "MASTER") names.push_back("Data.Root.bin");
        for (const auto& file : names) {
            fs::path temp = outDir / file;
            // Appends to the file name, as in "Data.Root.bin.tmp". The temporary file lies in the
            // same folder as its asset, so the rename does not have to cross file systems.
            temp += ".tmp";
            std::string error;
            if (!WriteFile(temp, bytes, error)) {
                issues.push_back({(outDir / file).string(), "", "", error});
                // Leaves the inner loop, and the test after it leaves the outer one. WriteFile has
                // removed its own partial file, and the temporary files noted earlier are removed
                // below.
                break;
            }
            written.emplace_back(temp, outDir / file);
        }
        if (!issues.empty()) break;
    }
    for (const auto& [temp, file] : written) {
        // Serves both outcomes: after a failed write the loop just removes the temporary files,
        // and after a failed rename it does so for those still to come. Assets renamed before that
        // point keep their new content.
        if (!issues.empty()) {
            fs::remove(temp, ec);
            continue;
        }
        fs::rename(temp, file, ec);
        if (ec) issues.push_back({file.string(), "", "", "cannot replace it: " + ec.message()});
    }
    return issues;
}

// Reads an asset back and prints it with the formatting rules of Format, starting at indent 0 and
// ending with a line break.
std::string LevelCompiler::Dump(const std::vector<uint8_t>& asset) {
    auto root = DataBuilder::ReadRoot(asset);
    std::string out;
    Format(Data::LevelJson::ToJson(*root), 0, out);
    return out + "\n";
}

}  // namespace tools
