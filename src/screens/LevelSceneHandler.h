#pragma once
// The level map page, placeholder until the map exists: the game's title, the verb the page was
// entered with, and a button "Level{N}" for the next level to play (the saved cleared count plus
// one, within the first theme). The button opens "ReadyPopup" ("AddHeartPopup" without a life);
// its "play" spends a life once the change to "PlayScene" is accepted, with [level, flags].
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screenfw/PageHandler.h"

namespace engine {
class GameObject;
}

class LevelSceneHandler : public PageHandler {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> nextLevel;  // the verb the page was entered with
    engine::Ref<engine::GameObject> levelButton;
    engine::Ref<engine::Text> levelButtonText;

    // The 0-based index in the first theme's level list of the next level to play: the saved
    // TotalClearedLevelCount, clamped to the list; -1 when the list is empty.
    static int NextLevelIndex();
    // Its global number (1 on a new game).
    static int NextLevelNumber() { return NextLevelIndex() + 1; }

    void OnWillEnter(const engine::Value& param) override;

    void OnClickLevel();
    // The ready popup's answer: ["play", flags] changes to the play page.
    void OnCloseReadyPopup(int index, const engine::Value& result);

    const std::string& EnteredVerb() const { return enteredVerb; }

    std::string TypeName() const override { return "LevelSceneHandler"; }

  private:
    std::string enteredVerb;
};
