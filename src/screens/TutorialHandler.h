#pragma once
// The scripted lessons of the first levels and of the levels that bring a new board element or
// booster. A lesson is a queue of steps fixed in code per level Index. A board step darkens the
// board but for a few outlined cells and lets only its pair of cells trade places; an item step
// grants two free units of a booster and points at the cell to use it on, or explains it on a
// panel. The board asks CanMoveBlocks before a swap and the booster bar CanClickBlocks before a
// tap while a step runs; the board's end of turn and the next button go on to the next step.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "modules/tools/Point.h"
#include "screens/tutorial/TutorialMask.h"

class Board;
class DashBound;
class GameManager;
class PlayOverlayHandler;
namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Text;
class Image;
}  // namespace engine

class TutorialHandler : public engine::Component {
  public:
    enum class TYPE : int { BOARD = 0, ITEMS = 1 };

    // One step of a lesson.
    struct TutorialData {
        TYPE tutorialType = TYPE::BOARD;
        // Cells (x + 9y, y 0 the bottom row) left uncovered by the curtain and outlined.
        std::optional<std::vector<int>> blocks;
        // The only two cells that may trade places, in either order.
        std::optional<std::vector<int>> moveableBlocks;
        // Extra objects left uncovered, not outlined. The board's goal markers are taken when the
        // step is shown (they are made with the board, after the lesson is handed out).
        std::optional<std::vector<engine::Ref<engine::GameObject>>> maskObjs;
        bool maskBoardTriangels = false;
        std::string desc;
        // Board step: the cell the arrow marks; item step: the only cell that may be tapped. Used
        // only above 0.
        int arrowBlock = -1;
        TutorialMask::TYPE maskType = TutorialMask::TYPE::BASIC;
        TutorialMask::TYPE objsMaskType = TutorialMask::TYPE::BASIC;
        GAME_ITEM tutorialItem = GAME_ITEM::NONE;
        bool showSkip = true;
        std::optional<std::string> imageTutorial;
        // Where the step stands in its lesson (1 for the first), and the lesson's level Index.
        int step = 0;
        int levelIndex = -1;
    };

    // The steps of the lesson of a level Index, in order; none for a level without a lesson.
    static std::vector<TutorialData> Lesson(int levelIndex);
    // The preference that marks a level's lesson as handed out.
    static std::string PrefKey(int levelIndex);
    // The handler of the live play page, if any.
    static TutorialHandler* Current();

    // Views (the play page sets them up; any may be missing).
    engine::Ref<GameManager> gm;
    engine::Ref<PlayOverlayHandler> overlay;
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::GameObject> point;  // the hand
    engine::Ref<DashBound> dashBound;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::GameObject> textBox;  // shown only with a text to show
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> btnSkip;
    engine::Ref<engine::GameObject> imageTutorial;
    engine::Ref<engine::Image> imageTutorialImg;
    engine::Ref<engine::SpriteRenderer> curtain;
    engine::Ref<engine::GameObject> gloveTutorial;
    engine::Ref<engine::GameObject> skateTutorial;
    engine::Ref<engine::GameObject> rocketTutorial;
    engine::Ref<engine::GameObject> blocker;

    void Awake() override;
    void OnDestroy() override;

    bool IsTutorial() const { return isTutorial; }
    const TutorialData* CurrentTutorial() const { return currentTutorial ? &*currentTutorial : nullptr; }
    size_t QueuedSteps() const { return tutorials.size(); }
    // The pooled masks of the step on show.
    const std::vector<engine::Ref<TutorialMask>>& Masks() const { return masks; }

    // The level reset hands out the level's lesson, once per level Index for good.
    void SetTutorialLevel(int levelIndex);
    // Hides every view of the step and gives the masks back; the step stays current.
    void TutorialReset();
    // Shows the next queued step, or returns to idle when none is left.
    void NextTutorial();
    // Before a swap while a step runs: the step's pair (either order) on a board step, anything on
    // an item step, nothing on a board step without a pair.
    bool CanMoveBlocks(const Board* b1, const Board* b2);
    // Before a booster is applied to a tapped cell while a step runs: an item step takes only its
    // arrow cell.
    bool CanClickBlocks(Point pt);
    void OnClickNext();
    void OnClickSkip();

    // Runs a board step that lets only the two cells of `movable` trade places (none: no swap),
    // outside any lesson; for tests of the board's gates.
    void ShowStep(std::vector<Point> movable);
    // How often the board has asked CanMoveBlocks.
    int CanMoveAsks() const { return canMoveAsks; }

    std::string TypeName() const override { return "TutorialHandler"; }

  private:
    void ShowBoardStep(TutorialData& data);
    void ShowItemStep(TutorialData& data);
    engine::Vector3 CellPosition(int cell) const;
    // The play overlay this lesson reports to: the one it was handed, else the board's.
    PlayOverlayHandler* Overlay() const;
    // Hand tweens stopped, hand hidden with the rest of the step until the next step.
    void StopHand();
    TutorialMask* TakeMask(TutorialMask::TYPE type);

    bool isTutorial = false;
    std::optional<TutorialData> currentTutorial;
    std::deque<TutorialData> tutorials;
    std::vector<engine::Ref<TutorialMask>> masks;
    int canMoveAsks = 0;
};
