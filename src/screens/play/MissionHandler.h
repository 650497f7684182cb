#pragma once
// The goal list of the play overlay: up to four goal widgets built from the level at each level
// start, found by goal key, following the relay's goal-count event.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "screens/play/MissionItem.h"

namespace Data {
struct Level;
}

class MissionHandler : public engine::Component {
  public:
    static constexpr int MAX_COUNT = 4;
    static constexpr float kInterval = 87.5f;

    std::vector<engine::Ref<MissionItem>> missionItems;

    // From the board's current level, or the one given. Goals after the fourth are not shown;
    // a kind the game does not know is reported and left out.
    void UpdateMission();
    void UpdateMission(const Data::Level& level);

    MissionItem* GetMissionItem(const std::string& itemName) const;
    bool IsContainTarget(const std::string& itemName) const;
    bool IsClearedMission(const std::string& missionName) const;
    // No shown widget has anything left to do (true with none shown).
    bool IsClearedAllMission() const;
    void DeleteEvent();
    // The widgets that show a goal, in order.
    std::vector<MissionItem*> ShownItems() const;

    static std::string GetMissionIcon(int missionIndex, int missionType);

    void OnDestroy() override { DeleteEvent(); }

    std::string TypeName() const override { return "MissionHandler"; }

  private:
    void ChangeMissionRemainCount(const std::string& targetName);

    engine::Subscription countSubscription;
};
