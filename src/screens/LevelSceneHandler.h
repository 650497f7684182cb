#pragma once
// The level map page, placeholder until the map exists: the game's title and the number of the
// next level to play.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screenfw/PageHandler.h"

class LevelSceneHandler : public PageHandler {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> nextLevel;

    // The global number of the first level not yet cleared (1 on a new game).
    static int NextLevelNumber();

    void OnWillEnter(const engine::Value& param) override;

    std::string TypeName() const override { return "LevelSceneHandler"; }
};
