/*
 * Carries a level's winning conditions between Data::Level and plain fields that the inspector
 * edits. SetConditionsInspector checks the missions, fills the fields and brings several of the
 * level's own arrays to fixed lengths; Rows exposes the fields as labelled getters and setters;
 * GetConditionsInspector writes them back. Missions change shape on the way: a list of (kind,
 * sub-type, count) in the level, one count array per kind here. Load before writing back, since
 * the write replaces the level's values with whatever the fields hold. Separately, a probability
 * preset is read from a file on first use and searched for an equal list.
 */
#include "editor/EditWinningConditions.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "leveldata/Level.h"
#include "platform/Debugger.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

// The old values at their positions, 0 where the old array was shorter or missing.
std::vector<int> Fitted(const Data::OptInts& old, size_t length) {
    // Starting from zeros leaves just the overlap to copy: {7, 8} fitted to length 4 gives {7, 8,
    // 0, 0}, and fitted to length 1 gives {7}.
    std::vector<int> out(length, 0);
    if (old)
        for (size_t i = 0; i < length && i < old->size(); ++i) out[i] = (*old)[i];
    return out;
}

// The mission kinds by number, for the inspector's labels.
constexpr const char* kMissionNames[] = {
    "COLLECT_JEWEL",        "COLLECT_SPECIALJEWEL", "COLLECT_KEY",         "ELIMINATE_GLASS",
    "ELIMINATE_TRAIL",      "ELIMINATE_BLOCKER",    "ELIMINATE_CHAIN",     "ELIMINATE_INCREASER",
    "ELIMINATE_TIMEBOMB",   "ELIMINATE_ICEBRICK",   "ELIMINATE_MYSTERY",   "ELIMINATE_BURSTCAKE",
    "ELIMINATE_CURTAIN",    "ELIMINATE_BUTTERFLY",  "ELIMINATE_MAGICBOOK", "ELIMINATE_COLORICING",
    "ELIMINATE_METALBRICK", "REACH_SCORE"};

}  // namespace

const std::array<const char*, EditWinningConditions::kSpecialCreatorSlots>
    EditWinningConditions::specialCreatorLabels = {"Horizontal", "Vertical", "Special Bomb", "Rainbow",
                                                   "Compass1",   "Compass2", "TimeBomb",     "Sinker",
                                                   "Magic Potion", "Paw"};
// Runs parallel to specialCreatorLabels, so both have to keep the same order: position 4 is
// "Compass1" there and 26 here.
const std::array<int, EditWinningConditions::kSpecialCreatorSlots> EditWinningConditions::specialCreatorIndices = {
    1, 2, 3, 4, 26, 27, 14, 8, 20, 52};
// Position i labels randomchangerConvertProbability[i] in Rows, so reordering the names would put
// them on the wrong values.
const std::array<const char*, EditWinningConditions::kMagicPotionLength> EditWinningConditions::magicPotionLabels = {
    "Line",    "Bomb",       "Rainbow",    "IceBrick1",  "IceBrick2",  "Snowman",    "TimeBomb",  "Compass1",
    "Compass2", "Cage",      "MagicBook1", "MagicBook2", "MagicBook3", "MagicBook4", "MagicBook5"};

// The length a kind's count array starts with, and the number of inspector rows Rows makes for
// that kind. It is no upper limit: a load may grow an array past it.
int EditWinningConditions::MissionLength(int missionIndex) {
    switch (missionIndex) {
        case 0:   // COLLECT_JEWEL
        case 11:  // ELIMINATE_BURSTCAKE
            return 6;
        case 1:  // COLLECT_SPECIALJEWEL
            return 9;
        case 2:  // COLLECT_KEY
        case 5:  // ELIMINATE_BLOCKER
            return 4;
        case kReachScore:
            return 0;
        default:
            return 1;
    }
}

// Fills the fields from the level and also rewrites parts of the level itself, such as its score,
// blocker and creator arrays. On false, neither the level nor the fields have been touched;
// `error` may be null.
bool EditWinningConditions::SetConditionsInspector(Data::Level& level, std::string* error) {
    // Missions from outside are checked before anything changes: a kind the table cannot hold
    // refuses the whole load.
    if (level.missionDatas) {
        for (size_t i = 0; i < level.missionDatas->size(); ++i) {
            const Data::MissionData& m = (*level.missionDatas)[i];
            // A negative sub-type passes for kReachScore alone, because the copy loop below skips
            // that kind and so does not use its type as an index.
            std::string why;
            if (m.missionIndex < 0 || m.missionIndex >= kMissionKinds)
                why = "missionIndex " + std::to_string(m.missionIndex) + " is not a mission kind (0..17)";
            else if (m.missionType < 0 && m.missionIndex != kReachScore)
                why = "missionType " + std::to_string(m.missionType) + " is negative";
            if (!why.empty()) {
                // The message names the position in the list, for example "missionDatas[2]:
                // missionType -1 is negative".
                if (error) *error = "missionDatas[" + std::to_string(i) + "]: " + why;
                return false;
            }
        }
    }

    // 1. Move bombs and the time bombs' default.
    moveBombEnable = level.moveBombEnable;
    moveBombGenerateInterval = level.moveBombGenerateInterval;
    moveBombMinNumber = level.moveBombMinNumber;
    moveBombMaxNumber = level.moveBombMaxNumber;
    moveBombGenerateCount = level.moveBombGenerateCount;
    defaultFallBackTime = level.defaultFallBackTime;

    // 2. Missions into the per-kind count arrays; a sub-type past its kind's array grows it.
    useMission.fill(false);
    // Emptied first, or missions of the level loaded before would be saved into this one.
    missionCollectCount.clear();
    if (level.missionDatas) {
        for (const Data::MissionData& m : *level.missionDatas) {
            // The score mission gets no count array; its target is taken from level.scoreToReach
            // further down.
            if (m.missionIndex == kReachScore) continue;
            useMission[m.missionIndex] = true;
            auto& counts = missionCollectCount[m.missionIndex];
            if (counts.empty()) counts.assign(MissionLength(m.missionIndex), 0);
            // The check above ruled out negative types, so the cast is sound. A kind of length 1
            // with missionType 2 and count 5 grows to {0, 0, 5}.
            if (static_cast<size_t>(m.missionType) >= counts.size()) counts.resize(m.missionType + 1, 0);
            // If the same kind and sub-type occur twice, the later count replaces the earlier one.
            counts[m.missionType] = m.missionCount;
        }
    }

    // 3.
    allowedMoves = level.allowedMoves;
    author = level.author;

    // 4. Scores: three thresholds, a short array padded with 0.
    if (!level.scoreToReach) level.scoreToReach = std::vector<int>(3, 0);
    if (level.scoreToReach->size() < 3) level.scoreToReach->resize(3, 0);
    // The level's own array has been padded by now, so the three reads are in range: {500} has
    // become {500, 0, 0}. Entries past the third stay in the level.
    scoreToReach = (*level.scoreToReach)[0];
    scoreMilestone2 = (*level.scoreToReach)[1];
    scoreMilestone3 = (*level.scoreToReach)[2];

    // 5. Blocker generators; the level's effect absorber moves into slot 0.
    const std::vector<Data::ImpressionInfo> old =
        level.blockerInfos ? *level.blockerInfos : std::vector<Data::ImpressionInfo>(kBlockerSlots);
    std::vector<Data::ImpressionInfo> fresh(kBlockerSlots);
    for (int slot = 0; slot < kBlockerSlots; ++slot) {
        // An enabled absorber takes slot 0 over, and whatever the level's list held there is
        // dropped. Its spawnType keeps the default, since the absorber has no such setting here.
        if (slot == 0 && level.effectAbsorberEnable) {
            fresh[0].enable = level.effectAbsorberEnable;
            fresh[0].interval = level.effectAbsorberGenerateInterval;
            fresh[0].minCount = level.effectAbsorberMinNumber;
            fresh[0].maxCount = level.effectAbsorberMaxNumber;
            fresh[0].spawnCount = level.effectAbsorberGenerateCount;
            // Cleared so that GetConditionsInspector writes the absorber as off. The next load
            // then takes slot 0 from blockerInfos instead of converting the absorber a second
            // time.
            effectAbsorberEnable = false;
            effectAbsorberGenerateInterval = 0;
            effectAbsorberMinNumber = 0;
            effectAbsorberMaxNumber = 0;
            effectAbsorberGenerateCount = 0;
        } else if (static_cast<size_t>(slot) < old.size()) {
            // Slots past the end of a short list keep their default values, and entries past
            // kBlockerSlots are not copied.
            fresh[slot] = old[slot];
        }
    }
    level.blockerInfos = fresh;
    blockerInfos = fresh;

    // 6.
    level.blockers = Fitted(level.blockers, kBlockerSlots);
    // These two arrays are brought to length in the level alone; they have no copy among the
    // fields filled here, and GetConditionsInspector does not write them.
    level.specialPieces = Fitted(level.specialPieces, kSpecialPieceSlots);

    // 7.
    climberMaxOnScreen = level.climberMaxOnScreen;
    climberGenerateInterval = level.climberGenerateInterval;
    randomchangerEnable = level.randomchangerEnable;
    randomchangerGenerateInterval = level.randomchangerGenerateInterval;
    randomchangerMinNumber = level.randomchangerMinNumber;
    randomchangerMaxNumber = level.randomchangerMaxNumber;
    randomChangerGenerateCount = level.randomChangerGenerateCount;

    // 8.
    level.randomchangerConvertProbability = Fitted(level.randomchangerConvertProbability, kMagicPotionLength);
    // Fitted returns a vector even for a missing list, so the optional holds a value here and can
    // be dereferenced.
    randomchangerConvertProbability = *level.randomchangerConvertProbability;

    // 9. Only levels with the specific-block creator keep their list.
    if (!HasPanel(level, kSpecificBlockPanel) || !level.specificBlockGenerate)
        level.specificBlockGenerate = std::vector<int>{};
    // The level has a list in either case by now, its own or an empty one.
    specificBlockGenerate = level.specificBlockGenerate;

    // 10. The level's fields are not changed here.
    hardProbability = level.hardProbability ? level.hardProbability : std::vector<int>{20, 20, 20, 20, 20, 0};
    // After a load all three lists hold a value, so the checks in GetConditionsInspector pass and
    // a level that had no lists is saved with these defaults.
    normalProbability = level.normalProbability ? level.normalProbability : std::vector<int>{20, 20, 20, 20, 20, 0};
    easyProbability = level.easyProbability ? level.easyProbability : std::vector<int>{20, 20, 20, 20, 0, 0};

    // 11.
    hardToNormalFailCount = level.hardToNormalFailCount == 0 ? 4 : level.hardToNormalFailCount;
    // Zero is taken as not set: the count above falls back to 4 and this one to 6, so a stored 0
    // does not survive a load.
    normalToEasyFailCount = level.normalToEasyFailCount == 0 ? 6 : level.normalToEasyFailCount;

    // 12.
    blockSpreaderGeneratePiece = level.blockSpreaderGeneratePiece;
    blockSpreaderGenerateColor = level.blockSpreaderGenerateColor;
    difficulty = level.difficulty;
    bonusTypeIndex = level.bonusTypeIndex;

    // 13. Ten creator slots; positions past ten are dropped.
    std::vector<Data::ImpressionInfo> creators(kSpecialCreatorSlots);
    if (level.specialCreatorInfos)
        for (size_t i = 0; i < creators.size() && i < level.specialCreatorInfos->size(); ++i)
            creators[i] = (*level.specialCreatorInfos)[i];
    level.specialCreatorInfos = creators;
    // Both sides hold the fixed number of slots, which keeps position i in step with
    // specialCreatorLabels[i] in the inspector.
    specialCreatorInfos = creators;
    return true;
}

// Writes the fields into `level` and returns that same object. The author, blockers and
// specialPieces are not written, so the level passed in keeps its own.
Data::Level& EditWinningConditions::GetConditionsInspector(Data::Level& level) const {
    // 1.
    level.effectAbsorberEnable = effectAbsorberEnable;
    level.effectAbsorberGenerateInterval = effectAbsorberGenerateInterval;
    level.effectAbsorberMinNumber = effectAbsorberMinNumber;
    level.effectAbsorberMaxNumber = effectAbsorberMaxNumber;
    level.effectAbsorberGenerateCount = effectAbsorberGenerateCount;
    level.moveBombEnable = moveBombEnable;
    level.moveBombGenerateInterval = moveBombGenerateInterval;
    level.moveBombMinNumber = moveBombMinNumber;
    level.moveBombMaxNumber = moveBombMaxNumber;
    level.moveBombGenerateCount = moveBombGenerateCount;
    level.defaultFallBackTime = defaultFallBackTime;

    // 2. Missions sorted by (kind, sub-type), so a save is the same every time; none: a score
    // mission.
    std::vector<Data::MissionData> missions;
    // Counts of 0 or less produce no mission, so setting a row to 0 removes it; useMission is not
    // consulted. Kind 0 with {0, 12, 0, 5, 0, 0} gives (0, 1, 12) and (0, 3, 5).
    for (const auto& [kind, counts] : missionCollectCount)
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > 0) missions.push_back({kind, static_cast<int>(i), counts[i]});
    std::stable_sort(missions.begin(), missions.end(), [](const Data::MissionData& a, const Data::MissionData& b) {
        // The kind decides and the sub-type breaks ties, so (0, 3) comes before (1, 0).
        return a.missionIndex != b.missionIndex ? a.missionIndex < b.missionIndex : a.missionType < b.missionType;
    });
    // The target score doubles as the mission's count. A later load skips this entry and reads the
    // score from scoreToReach.
    if (missions.empty()) missions.push_back({kReachScore, 0, scoreToReach});
    level.missionDatas = missions;

    // 3.
    level.allowedMoves = allowedMoves;
    // The level may be another object than the one loaded, so presence and length are secured
    // again before the three writes by index.
    if (!level.scoreToReach) level.scoreToReach = std::vector<int>{};
    if (level.scoreToReach->size() < 3) level.scoreToReach->resize(3, 0);
    (*level.scoreToReach)[0] = scoreToReach;
    (*level.scoreToReach)[1] = scoreMilestone2;
    (*level.scoreToReach)[2] = scoreMilestone3;

    // 4.
    level.climberMaxOnScreen = climberMaxOnScreen;
    level.climberGenerateInterval = climberGenerateInterval;
    level.randomchangerEnable = randomchangerEnable;
    level.randomchangerGenerateInterval = randomchangerGenerateInterval;
    level.randomchangerMinNumber = randomchangerMinNumber;
    level.randomchangerMaxNumber = randomchangerMaxNumber;
    level.randomChangerGenerateCount = randomChangerGenerateCount;
    level.randomchangerConvertProbability = randomchangerConvertProbability;
    level.specificBlockGenerate = specificBlockGenerate;
    level.difficulty = difficulty;

    // 5.
    if (hardProbability) level.hardProbability = hardProbability;
    // A list without a value leaves the level's own list in place instead of erasing it.
    if (normalProbability) level.normalProbability = normalProbability;
    if (easyProbability) level.easyProbability = easyProbability;

    // 6.
    level.hardToNormalFailCount = hardToNormalFailCount;
    level.normalToEasyFailCount = normalToEasyFailCount;
    level.blockSpreaderGeneratePiece = blockSpreaderGeneratePiece;
    level.blockSpreaderGenerateColor = blockSpreaderGenerateColor;
    level.blockerInfos = blockerInfos;
    level.bonusTypeIndex = bonusTypeIndex;
    // The creator slots were handed to the level by SetConditionsInspector; their edits go
    // with them.
    level.specialCreatorInfos = specialCreatorInfos;
    return level;
}

// Compares just the first entity of a cell, so a match further down its list is not found. A level
// without board data gives false.
bool EditWinningConditions::HasPanel(const Data::Level& level, int panelNumber) {
    if (!level.boardDatas) return false;
    for (const Data::BoardData& cell : *level.boardDatas)
        if (cell.entityDatas && !cell.entityDatas->empty() && cell.entityDatas->front().index == panelNumber)
            return true;
    return false;
}

std::filesystem::path EditWinningConditions::DefaultPresetPath() {
    return engine::Resources::Root() / "Script/3.GameScene/EditScene/Editor/winningConditionPreset.txt";
}

// Reads the file at most once while presetTried stays set: a failure is remembered as well, so
// later calls return null without another report, and presetError keeps the reason. A presetPath
// set after the first attempt is not looked at. The pointer refers to the `preset` member and is
// valid as long as that value is kept.
const ProbabilityPreset* EditWinningConditions::Preset() {
    if (preset) return &*preset;
    if (presetTried) return nullptr;
    // Set before the file is opened, so that the early returns below count as the one attempt.
    presetTried = true;
    const std::filesystem::path path = presetPath.empty() ? DefaultPresetPath() : presetPath;
    // Binary mode hands the parser the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        presetError = "no preset file " + path.string();
        LarkspireDebugger::LogWarning("EditWinningConditions::Preset : " + presetError);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<ProbabilityPreset> read = ProbabilityPreset::FromText(text.str(), &why);
    if (!read) {
        presetError = "preset file " + path.filename().string() + ": " + why;
        // A file that holds nothing fails the assertion; a malformed one is reported the same way.
        LarkspireDebugger::Assert(false, "EditWinningConditions::Preset : " + presetError);
        return nullptr;
    }
    // Init runs on the local value before it is stored, so a preset that callers receive has been
    // through it.
    read->Init();
    preset = std::move(read);
    return &*preset;
}

// Returns the first entry whose list equals `probability` in length, order and values. The result
// is -1 both when nothing matches and when no preset could be read; presetError tells the two
// apart.
int EditWinningConditions::GetRegenPieceConvertProbabilityIdx(const std::vector<int>& probability) {
    const ProbabilityPreset* p = Preset();
    if (!p) return -1;
    for (size_t i = 0; i < p->regenPieceConvertProbability.size(); ++i)
        if (p->regenPieceConvertProbability[i].prob == probability) return static_cast<int>(i);
    return -1;
}

// The getters and setters refer to this object's members, so the component has to stay alive and
// in place while the rows are used. The setters do not enforce min and max; that is left to the
// caller, as ConditionsInspectorView::Step does. The order of the calls below is the order on
// screen.
std::vector<EditWinningConditions::Row> EditWinningConditions::Rows() {
    std::vector<Row> rows;
    // `field` is itself a reference to a member, so the closures stay valid after this helper
    // returns.
    auto number = [&](std::string label, int& field, int min = 0, int max = 999999) {
        rows.push_back({std::move(label), false, min, max, [&field] { return field; }, [&field](int v) { field = v; }});
    };
    auto flag = [&](std::string label, bool& field) {
        // A flag travels as an int like the numbers do: it reads as 0 or 1, and a non-zero value
        // written sets it.
        rows.push_back({std::move(label), true, 0, 1, [&field] { return field ? 1 : 0; },
                        [&field](int v) { field = v != 0; }});
    };
    // Reading a missing list or position gives 0 and changes nothing, so a list without a value
    // stays that way until it is edited. Writing 20 to position 3 of such a list creates {0, 0, 0,
    // 20}.
    auto list = [&](const std::string& label, Data::OptInts& field, int length) {
        for (int i = 0; i < length; ++i)
            rows.push_back({label + "[" + std::to_string(i) + "]", false, 0, 999999,
                            [&field, i] { return field && i < static_cast<int>(field->size()) ? (*field)[i] : 0; },
                            [&field, i](int v) {
                                if (!field) field = std::vector<int>{};
                                if (static_cast<int>(field->size()) <= i) field->resize(i + 1, 0);
                                (*field)[i] = v;
                            }});
    };
    // Rows of array elements reach them through the member and a position, so a load that
    // replaces the arrays leaves the rows working.
    auto impression = [&](const std::string& label, std::vector<Data::ImpressionInfo>& slots, size_t i) {
        // Unlike the list rows, these do not grow the array: a slot past the end reads as 0 and
        // ignores writes.
        rows.push_back({label + " enable", true, 0, 1, [&slots, i] { return i < slots.size() && slots[i].enable ? 1 : 0; },
                        [&slots, i](int v) {
                            if (i < slots.size()) slots[i].enable = v != 0;
                        }});
        using Member = int Data::ImpressionInfo::*;
        // Pointers to members let one pair of closures serve the five int fields, which together
        // with the flag makes six rows per slot.
        for (auto [name, member] : {std::pair<const char*, Member>{"interval", &Data::ImpressionInfo::interval},
                                    {"minCount", &Data::ImpressionInfo::minCount},
                                    {"maxCount", &Data::ImpressionInfo::maxCount},
                                    {"spawnCount", &Data::ImpressionInfo::spawnCount},
                                    {"spawnType", &Data::ImpressionInfo::spawnType}})
            rows.push_back({label + " " + name, false, 0, 999999,
                            [&slots, i, member] { return i < slots.size() ? slots[i].*member : 0; },
                            [&slots, i, member](int v) {
                                if (i < slots.size()) slots[i].*member = v;
                            }});
    };

    number("allowedMoves", allowedMoves, 1, 999);
    number("scoreToReach", scoreToReach);
    number("scoreMilestone2", scoreMilestone2);
    number("scoreMilestone3", scoreMilestone3);
    // Stops before kReachScore, whose target is edited through the scoreToReach row. Sub-types
    // that a load added past MissionLength get no row, yet their counts are still saved.
    for (int kind = 0; kind < kReachScore; ++kind)
        for (int i = 0; i < MissionLength(kind); ++i) {
            const std::string label = std::string(kMissionNames[kind]) + "[" + std::to_string(i) + "]";
            rows.push_back({label, false, 0, 9999,
                            [this, kind, i] {
                                // Looked up with find, because the [] operator would insert an
                                // empty array for the kind on a mere read.
                                auto it = missionCollectCount.find(kind);
                                return it != missionCollectCount.end() && i < static_cast<int>(it->second.size())
                                           ? it->second[i]
                                           : 0;
                            },
                            [this, kind, i](int v) {
                                auto& counts = missionCollectCount[kind];
                                // A kind first used here starts at its normal length: writing 3 to
                                // COLLECT_KEY[1] gives {0, 3, 0, 0}.
                                if (counts.empty()) counts.assign(MissionLength(kind), 0);
                                if (static_cast<int>(counts.size()) <= i) counts.resize(i + 1, 0);
                                counts[i] = v;
                                // Set on a write of 0 as well; what gets saved depends on the
                                // counts.
                                useMission[kind] = true;
                            }});
        }
    number("defaultFallBackTime", defaultFallBackTime);
    // Six matches the length of the default lists given on load.
    list("hardProbability", hardProbability, 6);
    list("normalProbability", normalProbability, 6);
    list("easyProbability", easyProbability, 6);
    number("hardToNormalFailCount", hardToNormalFailCount);
    number("normalToEasyFailCount", normalToEasyFailCount);
    number("difficulty", difficulty, 0, 9);
    number("bonusTypeIndex", bonusTypeIndex, 0, 9);
    flag("effectAbsorberEnable", effectAbsorberEnable);
    number("effectAbsorberGenerateInterval", effectAbsorberGenerateInterval);
    number("effectAbsorberMinNumber", effectAbsorberMinNumber);
    number("effectAbsorberMaxNumber", effectAbsorberMaxNumber);
    number("effectAbsorberGenerateCount", effectAbsorberGenerateCount);
    flag("moveBombEnable", moveBombEnable);
    number("moveBombGenerateInterval", moveBombGenerateInterval);
    number("moveBombMinNumber", moveBombMinNumber);
    number("moveBombMaxNumber", moveBombMaxNumber);
    number("moveBombGenerateCount", moveBombGenerateCount);
    number("climberMaxOnScreen", climberMaxOnScreen);
    number("climberGenerateInterval", climberGenerateInterval);
    flag("randomchangerEnable", randomchangerEnable);
    number("randomchangerGenerateInterval", randomchangerGenerateInterval);
    number("randomchangerMinNumber", randomchangerMinNumber);
    number("randomchangerMaxNumber", randomchangerMaxNumber);
    number("randomChangerGenerateCount", randomChangerGenerateCount);
    // The 0 to 100 range applies to one entry at a time; the sum of the entries is not checked.
    for (size_t i = 0; i < magicPotionLabels.size(); ++i)
        rows.push_back({std::string("potion ") + magicPotionLabels[i], false, 0, 100,
                        [this, i] { return i < randomchangerConvertProbability.size() ? randomchangerConvertProbability[i] : 0; },
                        [this, i](int v) {
                            // The array may be shorter than the label table, so it is grown with
                            // zeros up to the position written.
                            if (randomchangerConvertProbability.size() <= i) randomchangerConvertProbability.resize(i + 1, 0);
                            randomchangerConvertProbability[i] = v;
                        }});
    number("blockSpreaderGeneratePiece", blockSpreaderGeneratePiece);
    number("blockSpreaderGenerateColor", blockSpreaderGenerateColor);
    // After loading a level with an enabled effect absorber, the "blocker 0" rows show the
    // absorber's settings.
    for (size_t i = 0; i < kBlockerSlots; ++i) impression("blocker " + std::to_string(i), blockerInfos, i);
    for (size_t i = 0; i < specialCreatorLabels.size(); ++i)
        impression(std::string("creator ") + specialCreatorLabels[i], specialCreatorInfos, i);
    return rows;
}
