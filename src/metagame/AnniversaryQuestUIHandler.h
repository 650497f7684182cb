#pragma once
// The anniversary quest track: during the event window cleared levels count toward ten
// milestones, each claimed for coins or boosters through a reward popup. A bar at the bottom of a
// screen with its progress bar, claim button, box icon and world-space coin counter.
//
// Nothing in the game drives it: no screen places it, and its reward popups ("QuestRewardPopup",
// "QuestRewardGetPopup") are registered with no director, so asking for one opens nothing and a
// claim never completes. The operations stand ready for a track that is to run.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Transform;
}  // namespace engine

class Coin;
class QuestProgressBarHandler;

// One milestone: the clears it needs after the previous milestones', and what it gives.
struct QuestData {
    int levelToClearCount = 0;
    int coinRewardCount = 0;
    int hammerRewardCount = 0;
    int crossHammerRewardCount = 0;
    int rainbowRewardCount = 0;

    constexpr QuestData(int levelToClearCount, int coinRewardCount, int hammerRewardCount,
                        int crossHammerRewardCount, int rainbowRewardCount)
        : levelToClearCount(levelToClearCount),
          coinRewardCount(coinRewardCount),
          hammerRewardCount(hammerRewardCount),
          crossHammerRewardCount(crossHammerRewardCount),
          rainbowRewardCount(rainbowRewardCount) {}

    // The reward popup's parameter: the five fields by name.
    engine::Value ToValue() const;
};

class AnniversaryQuestUIHandler : public engine::Component {
  public:
    static constexpr const char* ANNIVERSARY_START_LEVEL_KEY = "ANNIVERSARY_START_LEVEL";
    static constexpr const char* ANNIVERSARY_LEVEL_CLEAR_COUNT = "ANNIVERSARY_LEVEL_CLEAR_COUNT";
    static constexpr const char* ANNIVERSARY_EXCLUDED_LEVEL = "ANNIVERSARY_EXCLUDED_LEVEL";
    static constexpr const char* RECEIVED_QUEST_REWARD_KEY = "RECEIVED_QUEST_REWARD";
    static constexpr const char* SHOW_QUEST_REWARD_KEY = "SHOW_QUEST_REWARD";
    static constexpr int CLEAR_COUNT_BEFORE_START = 10;  // read by nothing

    static constexpr const char* QUEST_REWARD_POPUP = "QuestRewardPopup";
    static constexpr const char* QUEST_REWARD_GET_POPUP = "QuestRewardGetPopup";
    static constexpr int kQuestCount = 10;
    // How far the bar drops out of sight while the event is off.
    static constexpr float kHiddenDrop = 2.6f;

    static constexpr std::array<QuestData, kQuestCount> allQuestList{{
        {5, 5, 0, 0, 0},
        {10, 10, 0, 0, 0},
        {12, 0, 1, 0, 0},
        {15, 10, 0, 0, 0},
        {18, 0, 0, 1, 0},
        {20, 15, 0, 0, 0},
        {22, 0, 0, 0, 1},
        {25, 15, 0, 0, 0},
        {28, 50, 0, 0, 0},
        {30, 0, 1, 1, 1},
    }};

    // The track of the screen; none once it is destroyed.
    static inline engine::Ref<AnniversaryQuestUIHandler> instance;

    // Views; each may be none.
    engine::Ref<QuestProgressBarHandler> progressBar;
    engine::Ref<engine::GameObject> claimButtonBg;
    engine::Ref<engine::Button> bgButton;
    engine::Ref<Coin> coin;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> bottomScrollLine;
    engine::Ref<engine::Image> boxImage;
    engine::SpritePtr boxCoinSprite, boxItemSprite, boxCoinItemSprite, clearedSprite;

    // One character per milestone, "1" once claimed.
    std::string receivedQuestRewardString;
    engine::Vector3 bottomScrollLineOriginPosition;

    // The bar as a screen would place it: the progress bar, claim button, box and coin counter
    // under a canvas group, with the sprites from the sprite list.
    static AnniversaryQuestUIHandler* Create(engine::Transform* parent);

    // Queries.
    bool AllCleared() const { return GetNextRewardIndex() >= kQuestCount; }
    // The first unclaimed milestone; the record's length when all are claimed.
    int GetNextRewardIndex() const;
    static int QuestLevelClearCount();
    static int ExcludedQuestLevel();
    // The counted clears that fall to milestone i, at most its own count.
    static int GetQuestClearedCount(int questIndex);
    bool CanGetReward(int questIndex) const;
    bool GotReward(int questIndex) const;
    // True once per milestone: in the window, with the next milestone reached and not yet offered.
    bool CanShowQuestPopupForReward();

    // Actions.
    void UpdateAnniversaryUI();
    void ToggleAnniversaryQuestUI(bool active);
    void UpdateBoxImage();
    // Opens the reward popup for milestone i; its close marks the claim and redraws.
    void ClaimReward(int questIndex, std::function<void()> callback = nullptr);
    void SetReceivedRewardAtIndex(int questIndex);
    void OnClickBottomUI();
    void OnClickClaimButton();

    static void TryShowAnniversaryQuestPopup();
    static void TryInitQuestLevelClearCount();
    // Meant for each level clear: progress holds at a reached milestone until it is claimed.
    void TryIncreaseQuestLevelClearCount();

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "AnniversaryQuestUIHandler"; }

  private:
    static bool InRange(int questIndex) { return questIndex >= 0 && questIndex < kQuestCount; }
};
