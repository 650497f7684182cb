#pragma once
// The play screen's overlay, as far as the board asks it: its booster bar, the level's goals (up to
// four, counted here as the board reports gained items), where score and goal flights end, and the
// shuffle banner. The goal widgets' faces and animations come with the play screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "screenfw/OverlayHandler.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "leveldata/Records.h"
#include "screens/ItemHandler.h"
#include "screens/play/MissionHandler.h"
#include "screens/play/MissionHelper.h"
#include "screens/play/ScoreHandler.h"

namespace Data {
struct Level;
}

// The overlay "PlayOverlay": the level number, goal list, score and moves, the buttons "Pause",
// "Coin" and "TapToSkip", the shuffle banner and the mask forms over the board while a booster is
// aimed. Its object is active while it is shown, and it follows the relay only then.
class PlayOverlayHandler : public OverlayHandler {
  public:
    static constexpr const char* kName = "PlayOverlay";
    static constexpr float kBannerMargin = 65;
    static constexpr float kBannerTime = 0.2f;

    static constexpr int MAX_COUNT = 4;
    static constexpr float GAIN_FLIGHT_TIME = 0.7f;
    static inline const std::string GAINED_ITEM_TEMPLATE = "GainedMissionItem";

    using MISSION = ::MISSION;

    struct Goal {
        std::string key;
        std::string icon;
        int target = 0;
        int remain = 0;
    };

    engine::Ref<::ItemHandler> itemHandler;
    // Scene references: the goal list, the score text, the shuffle banner. Without a goal list in
    // the scene the overlay makes a bare one of four widgets, so the board's goals still count.
    engine::Ref<::MissionHandler> missionHandler;
    engine::Ref<engine::GameObject> scoreText;
    engine::Ref<engine::GameObject> shuffleBanner;  // first cut: a sprite banner sliding on x
    engine::Ref<engine::GameObject> textTitle;      // a Text: the level's global number
    engine::Ref<::ScoreHandler> scoreHandler;
    engine::Ref<engine::GameObject> shuffle;                 // the banner's RectTransform
    engine::Ref<engine::GameObject> rtCanvasAboveGameBoard;  // its height places the banner
    engine::Ref<engine::GameObject> imageShuffle;            // the banner's Image
    std::vector<engine::Ref<engine::GameObject>> maskForms;
    engine::Ref<engine::GameObject> tapToSkipButton;  // shown with the page's label, in bonus time
    bool itemActive = false;       // a booster is armed
    bool tutorialCurtain = false;  // a booster lesson's panel is on show

    engine::Ref<::ItemHandler> ItemHandler() const { return itemHandler; }

    // Follows every level start through the relay's game-ready event while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDidEnter(const engine::Value& param) override;
    void OnDidLeave() override;

    // Each level start: the title, the goal list and the banner parked above.
    void OnGameReady();

    // The buttons.
    void OnClickPause();
    // While playing: pauses and opens "ShopPopup"; the level goes on when the shop closes, or at
    // once when it cannot open.
    void OnClickCoin();
    void OnClickTapToSkip();

    void ShowItemTutorial(int item);
    void OnActiveItemHandler(bool isActive);
    // A booster lesson's curtain covers the board; the HUD's masks darken the rest while it shows.
    void ShowTutorialCurtain(bool shown);
    void OnStartClearRibbon();

    // The goals of a level, in stored order, at most four; the score goal starts listening to the
    // score. Unknown goal kinds are reported and left out.
    void UpdateMission(const Data::Level& level);
    // The goals shown, in order: key, icon, target and what is left.
    std::vector<Goal> Goals() const;
    ::MissionHandler& MissionList() const;
    // The goal list's widgets that show a goal.
    std::vector<MissionItem*> Missions() const { return MissionList().ShownItems(); }

    // False for an empty key; true when a goal of this key is shown and not yet met.
    bool HasMissionItem(const std::string& key) const;
    // The goal widget's world position; zero for an empty key or a goal the level lacks.
    engine::Vector3 GetMissionPosition(const std::string& key) const;
    // Counts one item of an unmet goal at once and flies its icon from `start` to the widget;
    // `onComplete` runs on arrival, once (also when the flight is cut short). Otherwise nothing.
    void AnimateGainMissionItem(const std::string& key, engine::Vector3 start,
                                std::function<void()> onComplete);
    // Counts one item of an unmet goal and runs `onComplete` at once; otherwise nothing.
    void GainMissionItem(const std::string& key, std::function<void()> onComplete);
    bool IsClearedAllMission() const;
    bool IsContainScoreMission() const;
    engine::Vector3 ScoreTextPosition() const;
    // Slides the shuffle banner in or out.
    void ShowShuffle(bool isShow);
    bool IsShuffleShown() const { return shuffleShown; }

    // "{0}" or "{0}_{1}" by kind; empty for a kind the game does not know.
    static std::string MissionKey(const Data::MissionData& mission);
    static std::string GetMissionIcon(int missionIndex, int missionType);

    std::string TypeName() const override { return "PlayOverlayHandler"; }

  private:
    MissionItem* FindUnmet(const std::string& key) const;

    float BannerHeight() const;

    bool shuffleShown = false;
    engine::Subscription readySubscription;
    engine::Subscription shuffleSubscription;
    engine::Subscription clickSubscription;
    engine::Subscription moveSubscription;
    engine::Subscription activeItemSubscription;
    engine::Subscription walletSubscription;
};
