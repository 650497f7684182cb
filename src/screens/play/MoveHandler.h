#pragma once
// The moves left on the play overlay: set at each level start, counted up when moves are added
// (a continue), and pulsing with a warning sound when five or fewer are left.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MoveHandler : public engine::Component {
  public:
    static constexpr double kCountStep = 0.1;
    static constexpr int kWarnBelow = 6;

    engine::Ref<engine::GameObject> textMove;  // the object of the moves text
    engine::RoutineHandle CoAnimate;

    void OnEnable() override;
    void OnDisable() override;

    void OnGameReady();
    void OnChangeRemainMove(int remainMove, int animationIncreaseNumber);

    std::string TypeName() const override { return "MoveHandler"; }

  private:
    engine::Routine CoCountUp(int remainMove, int increase);
    void Show(int moves);

    engine::Subscription readySubscription;
    engine::Subscription moveSubscription;
};
