#pragma once
// "ClearAnimationPopup": the short banner of a won level. It fades the play music out, shows for
// 0.7 s and closes itself; bonus time goes on in the close callback of whoever opened it. Its
// banner pops in by its own animation ("ClearBanner"), which the code does not drive.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Animator;
}

class ClearAnimationHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "ClearAnimationPopup";
    static constexpr float SHOW_TIME = 0.7f;

    engine::Ref<engine::Animator> animator;

    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    std::string TypeName() const override { return "ClearAnimationHandler"; }

    // A popup parent holding the banner, under `parent` (none: at the scene's root); registered
    // once the returned object is active.
    static engine::Ref<engine::GameObject> CreateParent(engine::GameObject* parent = nullptr);

    // The banner's view and handler on an object named NAME.
    static void BuildView(engine::GameObject& popup);

  private:
    engine::Routine CoCloseSelf();
};
