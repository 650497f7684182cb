/*
 * Holds the quests as one flat list, ordered by type and then by index, and stores it as a JSON
 * array in Preferences. Position in the list is meaningful: Offset computes it, BuildFresh fills
 * the list in that order, and IsWellFormed rejects stored data that departs from it. InitQuest
 * loads or rebuilds the list; ResetQuest draws a new selection of visible quests while keeping
 * each quest's progress through its three order steps.
 */
#include "metagame/DataManager.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/UniformRandom.h"
#include "engine/storage/Preferences.h"
#include "metagame/QuestHandler.h"

namespace {

// Where each type's run begins: six quests of type 0, then three of type 1, then the rest. These
// must stay the running sums of MAX_QUEST_NUMBER_BY_TYPE.
constexpr int kTypeOffset[] = {0, 6, 9};

std::vector<QuestInfo> ParseList(const std::string& text) {
    std::vector<QuestInfo> list;
    std::string problem;
    auto parsed = engine::json::Parse(text, &problem);
    if (!parsed || !parsed->is_array()) return list;
    for (const auto& member : *parsed) {
        auto info = QuestInfo::FromJson(member);
        // One bad member discards the whole list, since skipping it would shift every later quest
        // out of position.
        if (!info) return {};
        list.push_back(*info);
    }
    return list;
}

}  // namespace

// Type 1, index 2 gives 6 + 2 = 8. Callers that index with the result must pass a valid pair, as
// -1 is no position.
int DataManager::Offset(int questType, int index) {
    if (questType < 0 || questType >= QuestHandler::kTypeCount) return -1;
    if (index < 0 || index >= QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[questType]) return -1;
    return kTypeOffset[questType] + index;
}

bool DataManager::IsWellFormed(const std::vector<QuestInfo>& list) {
    // Checked first, because the loop below indexes the list without further bounds checks.
    if (static_cast<int>(list.size()) != kQuestCount) return false;
    int shown[QuestHandler::kTypeCount] = {};
    for (int t = 0; t < QuestHandler::kTypeCount; ++t)
        for (int i = 0; i < QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[t]; ++i) {
            const QuestInfo& q = list[static_cast<size_t>(Offset(t, i))];
            if (q.type != t || q.index != i || q.order < 0 || q.order > 2) return false;
            shown[t] += q.isOn;
        }
    const int item = static_cast<int>(QuestHandler::QUEST_TYPE::USE_ITEM);
    // The same selection GetSelectedQuests makes: three quests shown per type, the level-up quest
    // always among the item ones.
    return shown[0] == 3 && shown[1] == 3 && shown[item] == 3 &&
           list[static_cast<size_t>(Offset(item, QuestHandler::LEVEL_UP_QUEST_INDEX))].isOn;
}

std::vector<int> DataManager::GetSelectedQuests(int questType) {
    const bool items = questType == static_cast<int>(QuestHandler::QUEST_TYPE::USE_ITEM);
    // For items the last index is left out of the shuffle, which relies on the level-up quest
    // being last; it is added back below as the fixed third choice.
    std::vector<int> indexes(static_cast<size_t>(QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[questType] - (items ? 1 : 0)));
    std::iota(indexes.begin(), indexes.end(), 0);
    // A shuffle, not a sort with a random comparison: that breaks the sort's ordering contract.
    engine::UniformRandom::Shuffle(indexes.begin(), indexes.end());
    if (items) {
        indexes.resize(2);
        indexes.push_back(QuestHandler::LEVEL_UP_QUEST_INDEX);
    } else {
        // The minimum keeps resize from growing a short list, which would pad it with extra zeros.
        indexes.resize(std::min<size_t>(indexes.size(), 3));
    }
    return indexes;
}

void DataManager::BuildFresh() {
    QuestList.clear();
    for (int t = 0; t < QuestHandler::kTypeCount; ++t) {
        const std::vector<int> shown = GetSelectedQuests(t);
        for (int i = 0; i < QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[t]; ++i)
            QuestList.push_back({t, i, 0, std::find(shown.begin(), shown.end(), i) != shown.end()});
    }
    SaveQuest();
}

void DataManager::InitQuest() {
    if (!engine::Preferences::HasKey(QUEST_PROGRESS_KEY)) {
        BuildFresh();
        return;
    }
    std::vector<QuestInfo> list = ParseList(engine::Preferences::GetString(QUEST_PROGRESS_KEY));
    if (!IsWellFormed(list)) {
        engine::Log::Warning("DataManager.InitQuest : the stored " + QUEST_PROGRESS_KEY +
                             " is not the 14 quests in their order, a fresh list is made");
        BuildFresh();
        engine::Preferences::Save();
        return;
    }
    QuestList = std::move(list);
}

void DataManager::ResetQuest() {
    // Guarantees a full, ordered list before the loop writes through Offset.
    if (!IsWellFormed(QuestList)) InitQuest();
    const auto& slots = QuestHandler::Slots();
    for (int t = 0; t < QuestHandler::kTypeCount; ++t) {
        const std::vector<int> shown = GetSelectedQuests(t);
        // With no slot for the type this is -1, which matches no index, so no quest advances.
        const int cleared = slots && t < static_cast<int>(slots->size()) ? (*slots)[static_cast<size_t>(t)].index : -1;
        for (int i = 0; i < QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[t]; ++i) {
            QuestInfo& q = QuestList[static_cast<size_t>(Offset(t, i))];
            // Only the quest named by the type's slot moves on, wrapping 0, 1, 2, 0; the others
            // keep their step even when hidden.
            if (i == cleared) q.order = (q.order + 1) % 3;
            q.isOn = std::find(shown.begin(), shown.end(), i) != shown.end();
        }
    }
    SaveQuest();
}

// Sets the preference without flushing it; a caller that needs it on disk at once must call
// Preferences::Save, as InitQuest does after replacing a bad list.
void DataManager::SaveQuest() const {
    engine::json::Json array = engine::json::Json::array();
    for (const QuestInfo& q : QuestList) array.push_back(q.ToJson());
    engine::Preferences::SetString(QUEST_PROGRESS_KEY, array.dump());
}
