#pragma once
// The winning and level conditions of the level being edited: missions, moves, scores, colour
// probabilities, generator settings and counters. SetConditionsInspector fills the component from
// a level (and brings the level's arrays to their fixed lengths); GetConditionsInspector writes it
// back. The inspector on the editor page edits these fields through Rows().
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/ProbabilityPreset.h"
#include "engine/core/Component.h"
#include "leveldata/Records.h"

namespace Data {
class Level;
}

struct WinningConditionsEditorSettings {
    std::vector<std::vector<int>> typeProbabilities;
};

class EditWinningConditions : public engine::Component {
  public:
    enum class GAME_MODE { TIMER = 0, MOVE = 1, MAX = 2 };

    static constexpr int kMissionKinds = 18;  // MISSION 0..17
    static constexpr int kReachScore = 17;    // REACH_SCORE: made from scoreToReach, never an array
    static constexpr int kBlockerSlots = 4;
    static constexpr int kSpecialPieceSlots = 14;
    static constexpr int kSpecialCreatorSlots = 10;
    static constexpr int kMagicPotionLength = 15;
    static constexpr int kSpecificBlockPanel = 32;  // the panel whose levels keep specificBlockGenerate

    static const std::array<const char*, kSpecialCreatorSlots> specialCreatorLabels;
    static const std::array<int, kSpecialCreatorSlots> specialCreatorIndices;  // piece types
    static const std::array<const char*, kMagicPotionLength> magicPotionLabels;
    static int SpecialCreatorCount() { return kSpecialCreatorSlots; }
    static int MagicPotionLength() { return kMagicPotionLength; }
    // The counts array length of a mission kind (6, 9, 4 or 1); 0 for REACH_SCORE.
    static int MissionLength(int missionIndex);

    Data::OptString author;
    Data::OptInts hardProbability = std::vector<int>{20, 20, 20, 20, 20, 0};
    Data::OptInts normalProbability = std::vector<int>{20, 20, 20, 20, 20, 0};
    Data::OptInts easyProbability = std::vector<int>{20, 20, 20, 20, 0, 0};
    int hardToNormalFailCount = 4;
    int normalToEasyFailCount = 6;
    bool effectAbsorberEnable = false;
    int effectAbsorberGenerateInterval = 5;
    int effectAbsorberMinNumber = 1;
    int effectAbsorberMaxNumber = 1;
    int effectAbsorberGenerateCount = 1;
    bool moveBombEnable = false;
    int moveBombGenerateInterval = 5;
    int moveBombMinNumber = 1;
    int moveBombMaxNumber = 1;
    int moveBombGenerateCount = 1;
    int defaultFallBackTime = 9;
    int allowedMoves = 40;
    int scoreToReach = 10000;
    int scoreMilestone2 = 20000;
    int scoreMilestone3 = 30000;
    std::vector<Data::ImpressionInfo> blockerInfos = std::vector<Data::ImpressionInfo>(kBlockerSlots);
    int climberMaxOnScreen = 4;
    int climberGenerateInterval = 5;
    bool randomchangerEnable = false;
    int randomchangerGenerateInterval = 5;
    int randomchangerMinNumber = 0;
    int randomchangerMaxNumber = 0;
    int randomChangerGenerateCount = 1;
    std::vector<int> randomchangerConvertProbability = std::vector<int>(kMagicPotionLength, 0);
    Data::OptInts specificBlockGenerate;
    std::vector<int> cavebossAttackProbability = std::vector<int>(9, 0);
    int sinkerGenerateInterval = 3;
    int blockSpreaderGeneratePiece = 0;
    int blockSpreaderGenerateColor = 0;
    float magnification2 = 1.7f;
    float magnification3 = 2.7f;
    int difficulty = 0;
    int bonusTypeIndex = 0;
    std::vector<Data::ImpressionInfo> specialCreatorInfos =
        std::vector<Data::ImpressionInfo>(kSpecialCreatorSlots);
    std::array<bool, kMissionKinds> useMission{};
    std::map<int, std::vector<int>> missionCollectCount;  // MISSION -> counts by sub-type
    WinningConditionsEditorSettings wcEditorSettings;
    std::string wcEditorSettingPath;
    std::optional<ProbabilityPreset> preset;

    // Fills the component from the level and normalises the level's arrays. A level whose
    // missions name a kind outside 0..17 is refused before anything changes: false, with the
    // reason in `error`.
    bool SetConditionsInspector(Data::Level& level, std::string* error = nullptr);
    // Writes the component into the level; answers it.
    Data::Level& GetConditionsInspector(Data::Level& level) const;

    // The first entry of some cell is a panel of that number; false without a board.
    static bool HasPanel(const Data::Level& level, int panelNumber);

    // The preset, read and prepared on first use; none when the file is missing or malformed
    // (PresetError says why, once per component).
    const ProbabilityPreset* Preset();
    const std::string& PresetError() const { return presetError; }
    // Where the preset file is read from: <assets>/Script/3.GameScene/EditScene/Editor/....
    std::filesystem::path presetPath;
    static std::filesystem::path DefaultPresetPath();

    // The position of the first regen-conversion preset whose list equals it; -1 when none (or
    // no preset).
    int GetRegenPieceConvertProbabilityIdx(const std::vector<int>& probability);

    // One editable row of the inspector: a number (with its bounds) or a flag.
    struct Row {
        std::string label;
        bool isBool = false;
        int min = 0;
        int max = 999999;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    // Every field the inspector edits, one row per value or array element, in a fixed order; the
    // rows stay valid for the component's life.
    std::vector<Row> Rows();

    std::string TypeName() const override { return "EditWinningConditions"; }

  private:
    bool presetTried = false;
    std::string presetError;
};
