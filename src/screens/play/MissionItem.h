#pragma once
// A goal widget of the play overlay: what is still to do of one goal, its count, and the tick and
// animations when an item arrives and when the goal is met. The score goal is met by the first
// score that reaches its target, while the widget keeps showing the target.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "screens/play/MissionItemBase.h"

class MissionItem : public MissionItemBase {
  public:
    static constexpr float kTickScale = 1.5f;
    static constexpr float kTickTime = 0.2f;

    engine::Ref<engine::GameObject> completeIcon;
    engine::Ref<engine::GameObject> animator;  // states "incomplete", "get" and "complate"

    void OnEnable() override;
    void OnDisable() override;

    void SetInfo(const std::string& missionName, const std::string& iconName, int targetCount, float iconSize);
    using MissionItemBase::SetInfo;
    void SetRemainCount(int remainCount) override;

    int RemainCount() const { return remainCount; }
    int TargetCount() const { return targetCount; }
    const std::string& MissionName() const { return missionName; }
    bool IsClearedMission() const { return remainCount <= 0; }
    // What is left changes; the widget's number does not.
    void UpdateRemainCount(int amount);
    engine::SpritePtr GetMissionSprite() const;
    std::string IconName() const;

    // An item arrived: the count follows, and the tick pops when the goal is met.
    void AnimateGain();
    void AnimateComplete();
    void ClearInfo() { missionName.clear(); }

    std::string TypeName() const override { return "MissionItem"; }

  private:
    void PlayState(const char* state);

    int remainCount = 0;
    int targetCount = 0;
    std::string missionName;
    engine::Subscription scoreSubscription;
};
