#pragma once
// When its object is enabled, the clickable toolkit items below it pop in one row after another,
// each growing from nothing and settling with a small wobble. Items of one height form a row;
// rows keep the order of the items' heights (stable: equal heights keep their order).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace OrvModule::SceneDirector {

class ChainPopBuilder : public engine::Component {
  public:
    enum class Y_DIRECTION { UP = 0, DOWN = 1 };

    Y_DIRECTION direction = Y_DIRECTION::DOWN;
    float delaySecOnStart = 0;
    float popIntervalSec = 0.03f;
    std::vector<engine::Ref<engine::GameObject>> ignoreList;
    std::vector<engine::Ref<engine::GameObject>> items;

    void Awake() override { Init(); }
    void OnEnable() override { StartRoutine(AnimateChainPop()); }

    void Init();
    void CollectUIItems(engine::Transform& item);
    void RemoveItemsByIgnoreList();
    bool IsAscending() const { return direction != Y_DIRECTION::DOWN; }
    void ArrangeItems(bool isAscending);
    engine::Routine AnimateChainPop();
    bool IsSamePositionWithPrevItem(size_t index) const;
    engine::TweenPtr MakeTweener(engine::GameObject& item);
    void AnimateLikePudding(engine::GameObject& item);

  private:
    // Each item's full scale, taken when it was collected: a chain pop cut short leaves items at
    // 0, and the next one must still grow them to their size.
    engine::Vector3 FullScale(const engine::GameObject& item) const;
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> scales_;
};

}  // namespace OrvModule::SceneDirector
