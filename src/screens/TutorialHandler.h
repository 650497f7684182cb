#pragma once
// The scripted lessons, as far as the board asks them: whether a step runs and which swap it
// allows. No lesson is queued until the tutorials come with the play screen; a step can be shown
// by hand (ShowStep) so the board's gate can be played.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "modules/tools/Point.h"

class Board;

class TutorialHandler : public engine::Component {
  public:
    bool IsTutorial() const { return isTutorial; }
    // Outside a step every pair may move; a step allows only its pair, in either order, and a step
    // without a pair allows none.
    bool CanMoveBlocks(const Board* b1, const Board* b2);
    // Ends the running step; no further step is queued.
    void NextTutorial();
    void SetTutorialLevel(int levelIndex);

    // Runs a board step that lets only the two cells of `movable` trade places (none: no swap).
    void ShowStep(std::vector<Point> movable);
    // How often the board has asked CanMoveBlocks.
    int CanMoveAsks() const { return canMoveAsks; }

    std::string TypeName() const override { return "TutorialHandler"; }

  private:
    bool isTutorial = false;
    std::vector<Point> movableCells;
    int canMoveAsks = 0;
};
