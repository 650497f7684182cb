#pragma once
// The title page. Nothing opens it; its play button goes to the level map.
#include "screenfw/PageHandler.h"

class MainSceneHandler : public PageHandler {
  public:
    int levelIndex = 0;  // unused

    void OnClickPlay();

    std::string TypeName() const override { return "MainSceneHandler"; }
};
