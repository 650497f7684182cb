#pragma once
// Sits on the clear popup's star animation and reports its steps.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class StarHandler : public engine::Component {
  public:
    static inline std::function<void()> OnFinish;

    // At each star: "star_get01", "star_get02"...
    void PlayStarSound(int starNum);
    // At the animation's end.
    void OnAnimationFinished();

    std::string TypeName() const override { return "StarHandler"; }
};
