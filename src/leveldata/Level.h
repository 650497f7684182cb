#pragma once
// One level of a theme: the wire fields of the asset, the links the model adds, and the saved record.
#include <memory>
#include <string_view>
#include <vector>

#include "leveldata/ContextHolder.h"
#include "leveldata/Records.h"

namespace Data {

class Theme;

struct LevelRecord {
    static constexpr std::string_view kTypeName = "Data.Level+Record";

    int Grade = 0;
    int Score = 0;
    bool Cleared = false;
    int StraightFailCount = 0;
    bool GainedReward() const { return false; }
    bool UsedContinueByRewardAds() const { return false; }
    bool GainedPlayRewardItem = false;

    std::string ToText() const;
    static LevelRecord FromJson(const Json& object);
};

class Level : public ContextHolder<LevelRecord> {
  public:
    using Record = LevelRecord;

    static constexpr int kBoardCells = 81;
    static constexpr int kStarGrades = 3;
    static constexpr int kColorCount = 6;

    OptString key;
    int allowedMoves = 0;
    OptInts scoreToReach;
    OptInts sinkerGoal;
    OptInts easyProbability;
    OptInts normalProbability;
    OptInts hardProbability;
    bool moveBombEnable = false;
    int moveBombGenerateInterval = 0;
    int moveBombMinNumber = 0;
    int moveBombMaxNumber = 0;
    int defaultFallBackTime = 0;
    OptInts specialPieces;
    int climberMaxOnScreen = 0;
    int climberTargetCount = 0;
    OptInts climberSpawn;
    int climberGenerateInterval = 0;
    bool randomchangerEnable = false;
    int randomchangerGenerateInterval = 0;
    int randomchangerMinNumber = 0;
    int randomchangerMaxNumber = 0;
    OptInts randomchangerConvertProbability;
    OptInts defaultSpawnColumn;
    int moveBombGenerateCount = 0;
    int randomChangerGenerateCount = 0;
    OptInts blockers;
    OptList<ImpressionInfo> blockerInfos;
    OptInts treasureSpawnColumn;
    int blockSpreaderGeneratePiece = 0;
    int blockSpreaderGenerateColor = 0;
    OptInts blockerSpawnColumn;
    int difficulty = 0;
    OptInts specificBlockGenerate;
    bool effectAbsorberEnable = false;
    int effectAbsorberGenerateInterval = 0;
    int effectAbsorberMinNumber = 0;
    int effectAbsorberMaxNumber = 0;
    int effectAbsorberGenerateCount = 0;
    int bonusTypeIndex = 0;
    OptString author;
    int hardToNormalFailCount = 0;
    int normalToEasyFailCount = 0;
    OptList<ImpressionInfo> specialCreatorInfos;
    OptList<BoardData> boardDatas;
    OptList<PresetData> prePieceDatas;
    OptList<MissionData> missionDatas;

    // Set by the theme's Initialize; not on the wire.
    Theme* theme = nullptr;
    int Index = 0;

    std::optional<std::string> GetKey() const override { return key; }

    bool Opened();
    Level* Next() const;
    int GlobalIndex() const;
    int StraightFailCount();
    void StraightFailCount(int value);  // saves the record at once
    void Initialize(int index, Theme* owner);

    // A copy the board can index without bounds checks: the star scores padded to 3, the colour
    // weights to 6 (weights past the sixth dropped), the board to 81 cells (a missing cell, or a cell
    // without a floor, gets an EMPTY panel), odd pair lists cut to whole pairs. Each repair is
    // reported through the debug facade; the loaded level itself is left as the asset holds it.
    // The copy shares this level's saved record.
    Level CopyForPlay();
};

}  // namespace Data
