#pragma once
// The open and close movement of a scene-director popup: the target slides by local position from
// off the view to where it rests, with an elastic ease, and away again; a backdrop switches on at
// opening and off at closing. The view is measured once, when the component is created.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "screenfw/director/IAnimationHandler.h"

namespace OrvModule::SceneDirector {

class PopupAnimation : public engine::Component, public IAnimationHandler {
  public:
    static constexpr float timeAdjustment = 0.625f;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> bg;
    DIRECTION showDirection = DIRECTION::NONE;
    DIRECTION closeDirection = DIRECTION::NONE;
    float showDuration = 0.7f;
    float closeDuration = 0.3f;
    engine::Ease showEase = engine::Ease::OutElastic;
    engine::Ease closeEase = engine::Ease::InElastic;
    std::vector<engine::Vector3> directions{{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

    float AdjustedShowTime() const { return showDuration * timeAdjustment; }
    float AdjustedCloseTime() const { return closeDuration + closeDuration * timeAdjustment; }

    void Awake() override;

    engine::Routine CoShowAnimation() override;
    engine::Routine CoHideAnimation() override;
    void AnimateShow(std::function<void()> onComplete);
    void AnimateClose(std::function<void()> onComplete);
    engine::Vector2 GetScreenSize() const;
    engine::Vector3 GetRandomDestination() const;

    engine::Vector3 originalPos() const { return originalPos_; }
    engine::Vector2 screenSize() const { return screenSize_; }
    // Where the opening starts and the closing ends, for a direction; none for NONE.
    bool ShowStart(DIRECTION d, engine::Vector3* at) const;
    bool CloseEnd(DIRECTION d, engine::Vector3* at) const;

  private:
    engine::Vector3 originalPos_;
    engine::Vector2 screenSize_;
};

}  // namespace OrvModule::SceneDirector
