#pragma once
// Changes the engine scene: loads the new one beside the old with activation held back while a
// progress value runs to 1, then makes it the active scene, unloads the old one and reports
// completion a frame after the unload. The receiver hears the progress and the completion.
#include <string>

#include "engine/core/Routine.h"

class IChangeScene {
  public:
    virtual ~IChangeScene() = default;
    virtual void OnChangeSceneUpdate(float progress) = 0;
    virtual void OnChangeSceneComplete() = 0;
};

class EngineSceneManager {
  public:
    // Starts the change on the routine worker; a receiver that is a component is no longer told
    // once it has gone.
    static void Change(const std::string& sceneName, IChangeScene* changeScene);
};
