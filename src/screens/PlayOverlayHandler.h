#pragma once
// The play screen's overlay, as far as the board asks it: its booster bar, the level's goals (up to
// four, counted here as the board reports gained items), where score and goal flights end, and the
// shuffle banner. The goal widgets' faces and animations come with the play screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "leveldata/Records.h"
#include "screens/ItemHandler.h"

namespace Data {
struct Level;
}

class PlayOverlayHandler : public engine::Component {
  public:
    static constexpr int MAX_COUNT = 4;
    static constexpr float GAIN_FLIGHT_TIME = 0.7f;
    static inline const std::string GAINED_ITEM_TEMPLATE = "GainedMissionItem";

    // The goal kinds, numbered as the level data stores them.
    enum class MISSION : int {
        COLLECT_JEWEL = 0,
        COLLECT_SPECIALJEWEL = 1,
        COLLECT_KEY = 2,
        ELIMINATE_GLASS = 3,
        ELIMINATE_TRAIL = 4,
        ELIMINATE_BLOCKER = 5,
        ELIMINATE_CHAIN = 6,
        ELIMINATE_INCREASER = 7,
        ELIMINATE_TIMEBOMB = 8,
        ELIMINATE_ICEBRICK = 9,
        ELIMINATE_MYSTERY = 10,
        ELIMINATE_BURSTCAKE = 11,
        ELIMINATE_CURTAIN = 12,
        ELIMINATE_BUTTERFLY = 13,
        ELIMINATE_MAGICBOOK = 14,
        ELIMINATE_COLORICING = 15,
        ELIMINATE_METALBRICK = 16,
        REACH_SCORE = 17,
        MISSION_COUNT = 18,
    };

    struct Goal {
        std::string key;
        std::string icon;
        int target = 0;
        int remain = 0;
    };

    engine::Ref<::ItemHandler> itemHandler;
    // Scene references: the goal widgets in order, the score text, the shuffle banner.
    std::vector<engine::Ref<engine::GameObject>> missionItems;
    engine::Ref<engine::GameObject> scoreText;
    engine::Ref<engine::GameObject> shuffleBanner;

    engine::Ref<::ItemHandler> ItemHandler() const { return itemHandler; }

    // Follows every level start through the relay's game-ready event while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The goals of a level, in stored order, at most four; the score goal starts listening to the
    // score. Unknown goal kinds are reported and left out.
    void UpdateMission(const Data::Level& level);
    const std::vector<Goal>& Goals() const { return goals; }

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
    Goal* FindUnmet(const std::string& key);
    const Goal* Find(const std::string& key) const;
    int IndexOf(const std::string& key) const;

    std::vector<Goal> goals;
    bool shuffleShown = false;
    engine::Subscription scoreSubscription;
    engine::Subscription readySubscription;
};
