#pragma once
// The director's scene transitions. A change runs TranslateOut of the scene left, then TranslateIn
// of the scene entered; each half holds the director's lock around it unless the transition says
// otherwise (an interstitial's ad takes the screen itself).
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace OrvModule::SceneDirector {

class Transition : public std::enable_shared_from_this<Transition> {
  public:
    virtual ~Transition() = default;
    bool needLock = true;

    virtual std::string Name() const = 0;
    virtual engine::Routine CoTransitionIn(float duration) = 0;
    virtual engine::Routine CoTransitionOut(float duration) = 0;

    // The routines keep the transition alive while they run.
    static engine::Routine TranslateIn(std::shared_ptr<Transition> self, float duration, engine::Value param);
    static engine::Routine TranslateOut(std::shared_ptr<Transition> self, float duration,
                                        engine::Ref<engine::GameObject> nextScene);
};

// The scene fader's veil: fades in to clear and out to the given opacity.
class FadeTransition : public Transition {
  public:
    std::string Name() const override { return "Fade"; }
    engine::Routine CoTransitionIn(float duration) override;
    engine::Routine CoTransitionOut(float duration) override;
};

class DelayTransition : public Transition {
  public:
    std::string Name() const override { return "Delay"; }
    engine::Routine CoTransitionIn(float duration) override;
    engine::Routine CoTransitionOut(float duration) override;
};

// A shaped hole in a black plane closes over the scene left and opens on the scene entered.
class SpotlightTransition : public Transition {
  public:
    std::string Name() const override { return "Spotlight"; }
    engine::Routine CoTransitionIn(float duration) override;
    engine::Routine CoTransitionOut(float duration) override;
};
class StarSpotlightTransition : public SpotlightTransition {
  public:
    std::string Name() const override { return "StarSpotlight"; }
};
class HexagonSpotlightTransition : public SpotlightTransition {
  public:
    std::string Name() const override { return "HexagonSpotlight"; }
};
class CustomTransition : public SpotlightTransition {
  public:
    std::string Name() const override { return "Custom"; }
};

// An interstitial ad in place of the way out; set up per change by CreateTransition.
class InterstitialTransition : public Transition {
  public:
    std::string sceneName;
    bool isEnter = false;

    void SetCond(const std::string& sceneName_, bool isEnter_) {
        sceneName = sceneName_;
        isEnter = isEnter_;
        needLock = false;
    }
    std::string Name() const override { return "Interstitial"; }
    engine::Routine CoTransitionIn(float duration) override;
    engine::Routine CoTransitionOut(float duration) override;
};

}  // namespace OrvModule::SceneDirector
