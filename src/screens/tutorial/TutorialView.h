#pragma once
// The lesson views of the play page: an object "Tutorial" in the board's world (curtain, masks,
// dashed outline, hand and arrow) with the "TutorialUi" template over the HUD (text box, picture,
// Next, Skip, the booster panels with their OK, blocker), wired to a TutorialHandler that the
// board consults.
#include "engine/core/GameObject.h"

class GameManager;
class TutorialHandler;

class TutorialView {
  public:
    static constexpr const char* kName = "Tutorial";
    static constexpr const char* kUiTemplate = "TutorialUi";

    // Builds the views and hands the handler to the board. `page` is the play page: the step on
    // show is dropped when the page is left.
    static TutorialHandler* Create(GameManager& gm, engine::GameObject* page);
};
