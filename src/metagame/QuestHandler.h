#pragma once
// The quest board on the map page's quest tab: nine cards (three per type), the three progress
// boxes above them, the claim button, the static quest tables and texts, the quest hooks and the
// rules of selecting, changing, giving up, counting and claiming. The running state of each type
// lives in the global progress record's three quest slots; the candidates in DataManager.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "leveldata/GameData.h"
#include "metagame/QuestInfo.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace engine
class QuestItem;

class QuestHandler : public engine::Component {
  public:
    enum class QUEST_TYPE { COLLECT = 0, USE_SPECIAL_BLOCK = 1, USE_ITEM = 2, MAX_COUNT = 3 };
    static constexpr int kTypeCount = 3;
    static constexpr int kCardsPerType = 3;
    static constexpr int kCardCount = kTypeCount * kCardsPerType;

    static constexpr std::array<int, kTypeCount> MAX_QUEST_NUMBER_BY_TYPE = {6, 3, 5};
    static constexpr int LEVEL_UP_QUEST_INDEX = 4;
    // Target per tier: COLLECT, USE_SPECIAL_BLOCK, USE_ITEM boosters, the star quest.
    static constexpr int QuestTargetCount[4][3] = {{130, 170, 210}, {10, 15, 20}, {1, 1, 2}, {5, 6, 7}};
    static const std::vector<std::vector<std::string>> QuestTargetName;
    static const std::array<std::string, kTypeCount> QuestTypeColorList;

    // The board object "QuestHandler" under the quest tab's content, its cards built but not laid out.
    static QuestHandler* Create(engine::Transform& questTabContent);

    // The three quest slots of the global progress record, or none when no level data is loaded.
    static std::vector<Data::GameData::Quest>* Slots();
    // Puts the progress record into the store (not flushed).
    static void SaveSlots();

    std::array<engine::Ref<engine::GameObject>, kTypeCount> questBoxProgress;
    std::array<engine::Ref<engine::GameObject>, kTypeCount> questBoxComplete;
    std::array<engine::Ref<engine::Image>, kTypeCount> questBoxFill;
    std::array<engine::Ref<QuestItem>, kCardCount> questItems;
    engine::Ref<engine::GameObject> claimButton;

    // The running quest's candidate, when one runs.
    std::optional<QuestInfo> selectedQuest;

    // Lays the board out from the candidate list and the slots. A slot whose index is out of range,
    // or whose running quest is not shown, is reset with a warning and saved.
    void Init();
    void OnClickClaim();
    // enterType: QuestPopupHandler::ENTER_TYPE as int.
    void ShowQuestPopup(int enterType, QuestItem& questItem);

    bool IsAllComplete() const;
    bool InProgress() const;

    // The claim of the cleared quests, once the claim popup grants: new tiers and shown sets, all
    // slots idle, both written to the store so that the popup's one save carries them with the grant.
    void ApplyClaim();

    static int GetTargetCount(const QuestInfo& questInfo);
    static std::string GetTitle(const QuestInfo& questInfo);
    static std::string GetCollectName(const QuestInfo& questInfo);
    static std::string GetDesc(const QuestInfo& questInfo);
    static std::string GetIconSpriteName(const QuestInfo& questInfo);
    static bool IsLevelupQuest(const QuestInfo& questInfo);
    // A quest sprite from the sprite cache, else the engine's named placeholder.
    static std::shared_ptr<const engine::Sprite> QuestSprite(const std::string& name);

    // Handlers of the quest hooks.
    void Achieve(int colorIndex);
    void Achieve(BOOSTER_ITEM specialBlock);
    void Achieve(GAME_ITEM gameItem);
    void AchieveStar(int newStarCount);
    void Achieve(QUEST_TYPE questType);
    void Achieve(int groupIndex, int targetCount);

    // Clears all six quest hooks.
    static void ClearHooks();

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "QuestHandler"; }

  private:
    void UpdateSelect();
    void RefreshQuestBoxUpper();
    void SelectQuest(QuestItem& questItem);
    void ChangeQuest(QuestItem& questItem);
    void GiveupQuest(QuestItem& questItem);
    void CompleteAllQuest();
    QuestItem* SelectedCard();

    bool started = false;
    engine::Subscription claimEvent;
};
