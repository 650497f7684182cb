#pragma once
// The loading screen: fills the service locator, runs the consent flow, logs how long start-up
// took, then loads the engine scene "Play" in the background behind a progress bar that must read
// full before the scene may activate.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class LoadingHandler : public engine::Component {
  public:
    static constexpr const char* kPlayScene = "Play";

    engine::Ref<engine::Image> progress;
    // Begins the background load of "Play"; tests hand in a load they drive themselves.
    std::function<std::shared_ptr<engine::SceneLoad>()> beginLoad;

    std::shared_ptr<engine::SceneLoad> AsyncOp() const { return asyncOp; }
    // The fill the bar was last given.
    float Shown() const { return shown; }

    void Awake() override;
    void Start() override;

    // The loading scene: camera, title, bar and spinner.
    static void BuildScene(engine::Scene& scene);
    static void Register();

    std::string TypeName() const override { return "LoadingHandler"; }

  private:
    void OnConsent();
    engine::Routine CoMoveProgress();

    std::shared_ptr<engine::SceneLoad> asyncOp;
    float shown = 0;
};
