/*
 * Gives each level record type its declared name, its field table and a lookup from field number
 * to table row. The macro stamps out Name, Fields and Find for one type, and the invocations below
 * it supply the rows. Find goes through FindIn, which on first use turns that type's rows into an
 * array indexed by number, so later lookups cost one index instead of a search. Both the rows and
 * the array are built once and not changed afterwards, so the pointers handed out stay valid while
 * the program runs.
 */
#include "leveldata/RecordFields.h"

#include <algorithm>

namespace Data {
namespace {

// A number-indexed lookup built once per type; level field numbers run up to 402.
template <class Rec>
const Field<Rec>* FindIn(int number) {
    // Being a static in a template, this table exists once for each Rec and is filled by the
    // lambda on the first call. It holds pointers into the vector of Fields(), which must
    // therefore never grow or be reordered after it is built.
    static const std::vector<const Field<Rec>*> byNumber = [] {
        const auto& fields = RecordInfo<Rec>::Fields();
        // Starting at 0 gives even an empty field list one null slot. For Episode the highest
        // number is 5, so the table gets 6 slots; for Level it is 402, which makes 403.
        int top = 0;
        for (const auto& f : fields) top = std::max(top, f.number);
        // Numbers without a row keep the null, so a gap answers like a number past the end: for
        // Level, 2 to 19 are unused and Find(2) gives null.
        std::vector<const Field<Rec>*> table(top + 1, nullptr);
        // The loop variable must be a reference, since the address of a copy would dangle. Numbers
        // must be unique and not negative: a repeated one would hide the earlier row, and a
        // negative one would write outside the table.
        for (const auto& f : fields) table[f.number] = &f;
        return table;
    }();
    // An unknown number is an ordinary answer here, not an error, so callers must check for null.
    // The size is cast to int to keep the comparison signed.
    if (number < 0 || number >= static_cast<int>(byNumber.size())) return nullptr;
    return byNumber[number];
}

}  // namespace

// The table has to be the variadic part: braces do not shield commas from the preprocessor, so it
// arrives as many arguments and __VA_ARGS__ joins them again. Keeping the vector inside Fields()
// builds it on first use, so code running during static initialisation elsewhere can already ask
// for it.
#define FLOE_RECORD_DEFINE(Rec, name, ...)                         \
    std::string_view RecordInfo<Rec>::Name() {                     \
        return name;                                               \
    }                                                              \
    const std::vector<Field<Rec>>& RecordInfo<Rec>::Fields() {     \
        static const std::vector<Field<Rec>> fields = __VA_ARGS__; \
        return fields;                                             \
    }                                                              \
    const Field<Rec>* RecordInfo<Rec>::Find(int number) {          \
        return FindIn<Rec>(number);                                \
    }

// A row is number, declared name, member and, where needed, the int default; the member pointer's
// type picks the FieldMember alternative. Fields() yields the rows in the order written, while
// Find does not depend on that order. A member without a row, such as Root's currentTheme, is
// invisible to code that walks the tables. The default must match the struct's own initialiser:
// minCount and maxCount of ImpressionInfo give 1, and the rows without a fourth value give 0.
FLOE_RECORD_DEFINE(Root, "Data.Root", {{1, "gameData", &Root::gameData}, {2, "themes", &Root::themes}})

FLOE_RECORD_DEFINE(GameData, "Data.GameData", {{1, "key", &GameData::key}})

FLOE_RECORD_DEFINE(Theme, "Data.Theme",
                   {{1, "key", &Theme::key},
                    {2, "id", &Theme::id},
                    {3, "name", &Theme::name},
                    {4, "isHardcore", &Theme::isHardcore},
                    {5, "requireStarCount", &Theme::requireStarCount},
                    {6, "requireCoinCount", &Theme::requireCoinCount},
                    {7, "rewardCoin", &Theme::rewardCoin},
                    {8, "levels", &Theme::levels},
                    {9, "episodes", &Theme::episodes}})

FLOE_RECORD_DEFINE(Episode, "Data.Episode",
                   {{1, "key", &Episode::key},
                    {2, "Index", &Episode::Index},
                    {3, "count", &Episode::count},
                    {4, "requireStarCount", &Episode::requireStarCount},
                    {5, "rewardCoin", &Episode::rewardCoin}})

FLOE_RECORD_DEFINE(Level, "Data.Level",
                   {{1, "key", &Level::key},
                    {20, "allowedMoves", &Level::allowedMoves},
                    {23, "scoreToReach", &Level::scoreToReach},
                    {38, "sinkerGoal", &Level::sinkerGoal},
                    {40, "easyProbability", &Level::easyProbability},
                    {41, "normalProbability", &Level::normalProbability},
                    {42, "hardProbability", &Level::hardProbability},
                    {43, "moveBombEnable", &Level::moveBombEnable},
                    {44, "moveBombGenerateInterval", &Level::moveBombGenerateInterval},
                    {45, "moveBombMinNumber", &Level::moveBombMinNumber},
                    {46, "moveBombMaxNumber", &Level::moveBombMaxNumber},
                    {47, "defaultFallBackTime", &Level::defaultFallBackTime},
                    {53, "specialPieces", &Level::specialPieces},
                    {54, "climberMaxOnScreen", &Level::climberMaxOnScreen},
                    {55, "climberTargetCount", &Level::climberTargetCount},
                    {56, "climberSpawn", &Level::climberSpawn},
                    {57, "climberGenerateInterval", &Level::climberGenerateInterval},
                    {58, "randomchangerEnable", &Level::randomchangerEnable},
                    {59, "randomchangerGenerateInterval", &Level::randomchangerGenerateInterval},
                    {60, "randomchangerMinNumber", &Level::randomchangerMinNumber},
                    {61, "randomchangerMaxNumber", &Level::randomchangerMaxNumber},
                    {62, "randomchangerConvertProbability", &Level::randomchangerConvertProbability},
                    {80, "defaultSpawnColumn", &Level::defaultSpawnColumn},
                    {84, "moveBombGenerateCount", &Level::moveBombGenerateCount},
                    {85, "randomChangerGenerateCount", &Level::randomChangerGenerateCount},
                    {94, "blockers", &Level::blockers},
                    {95, "blockerInfos", &Level::blockerInfos},
                    {96, "treasureSpawnColumn", &Level::treasureSpawnColumn},
                    {102, "blockSpreaderGeneratePiece", &Level::blockSpreaderGeneratePiece},
                    {103, "blockSpreaderGenerateColor", &Level::blockSpreaderGenerateColor},
                    {104, "blockerSpawnColumn", &Level::blockerSpawnColumn},
                    {105, "difficulty", &Level::difficulty},
                    {106, "specificBlockGenerate", &Level::specificBlockGenerate},
                    {155, "effectAbsorberEnable", &Level::effectAbsorberEnable},
                    {156, "effectAbsorberGenerateInterval", &Level::effectAbsorberGenerateInterval},
                    {157, "effectAbsorberMinNumber", &Level::effectAbsorberMinNumber},
                    {158, "effectAbsorberMaxNumber", &Level::effectAbsorberMaxNumber},
                    {169, "effectAbsorberGenerateCount", &Level::effectAbsorberGenerateCount},
                    {229, "bonusTypeIndex", &Level::bonusTypeIndex},
                    {235, "author", &Level::author},
                    {305, "hardToNormalFailCount", &Level::hardToNormalFailCount},
                    {306, "normalToEasyFailCount", &Level::normalToEasyFailCount},
                    {307, "specialCreatorInfos", &Level::specialCreatorInfos},
                    {400, "boardDatas", &Level::boardDatas},
                    {401, "prePieceDatas", &Level::prePieceDatas},
                    {402, "missionDatas", &Level::missionDatas}})

FLOE_RECORD_DEFINE(ImpressionInfo, "Data.ImpressionInfo",
                   {{1, "enable", &ImpressionInfo::enable},
                    {2, "interval", &ImpressionInfo::interval},
                    {3, "minCount", &ImpressionInfo::minCount, 1},
                    {4, "maxCount", &ImpressionInfo::maxCount, 1},
                    {5, "spawnCount", &ImpressionInfo::spawnCount},
                    {6, "spawnType", &ImpressionInfo::spawnType}})

FLOE_RECORD_DEFINE(BoardData, "Data.BoardData", {{1, "entityDatas", &BoardData::entityDatas}})

FLOE_RECORD_DEFINE(EntityData, "Data.EntityData",
                   {{1, "layer", &EntityData::layer},
                    {2, "index", &EntityData::index},
                    {3, "startPiece", &EntityData::startPiece},
                    {4, "param", &EntityData::param}})

FLOE_RECORD_DEFINE(PresetData, "Data.PresetData", {{1, "param", &PresetData::param}})

FLOE_RECORD_DEFINE(MissionData, "Data.MissionData",
                   {{1, "missionIndex", &MissionData::missionIndex},
                    {2, "missionType", &MissionData::missionType},
                    {3, "missionCount", &MissionData::missionCount}})

FLOE_RECORD_DEFINE(CollectBlock, "Data.CollectBlock",
                   {{1, "blockNumber", &CollectBlock::blockNumber}, {2, "color", &CollectBlock::color}})

#undef FLOE_RECORD_DEFINE

}  // namespace Data
