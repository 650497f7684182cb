#pragma once
// Named probability lists the conditions inspector offers, read from the preset file
// (Script/3.GameScene/EditScene/Editor/winningConditionPreset.txt under the assets folder): one
// JSON object with the four entry arrays, each entry {"name": text, "prob": [ints]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EditWinningConditions;

class ProbabilityPreset {
  public:
    struct Entry {
        std::string name;
        std::vector<int> prob;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> randomchangerConvertProbability;
    std::vector<Entry> cavebossAttackProbability;
    std::vector<Entry> regenPieceConvertProbability;
    std::vector<Entry> specificBlockGenerate;
    std::vector<std::string> randomchangerConvertProbabilityNames;
    std::vector<std::string> cavebossAttackProbabilityNames;
    std::vector<std::string> regenPieceConvertProbabilityNames;
    std::vector<std::string> specificBlockGenerateNames;
    int randomchangerConvertProbabilityIdx = 0;
    int cavebossAttackProbabilityIdx = 0;
    int regenPieceConvertProbabilityIdx = 0;
    int specificBlockGenerateIdx = 0;

    // The file's text as a preset; none, with the reason (member path or parse position), for
    // anything that is not such an object.
    static std::optional<ProbabilityPreset> FromText(std::string_view text, std::string* error);

    // Each names array becomes its entries' names, in order.
    void Init();
    // The three indexes (not the regen one) point at the first entry whose list equals the
    // target's array of the same name; 0 when none does.
    void UpdateIdx(const EditWinningConditions& target);
};
