#pragma once
// The driver of a level played from the command line: with the mouse, a list of moves, the hint move each
// turn (autoplay) or timed input, printing one JSON line after each move settles and one at the end. It
// plays the real play page of the "Play" scene; the bare one-level scene "Level" (one level's board,
// camera and views, nothing else) stays for the benchmarks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardScene.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "modules/tools/Point.h"

namespace Data {
struct Level;
}
namespace engine {
class Camera;
class Scene;
}  // namespace engine
class Board;
class GameManager;

// One entry of a move list: a drag between neighbouring cells, a tap on a cell or a press of a
// button by its word.
struct PlayMove {
    enum class Kind { Swap, Tap, Press };
    Kind kind = Kind::Swap;
    Point from;  // Swap and Tap
    Point to;    // Swap
    std::string press;

    // The words a press takes, and the object path each one clicks.
    static const std::vector<std::pair<std::string, std::string>>& Presses();
    static std::optional<std::string> PressPath(std::string_view word);
};

// "x1,y1-x2,y2 x,y hammer ...": board coordinates (x the column, y the row from the bottom), each a
// drag to a neighbouring cell or a tap on a cell, or a press by name ("hammer", "swipe",
// "vertical", "horizontal", "next", "skip", "ok"). None, with the reason in `error`, for anything
// else.
std::optional<std::vector<PlayMove>> ParsePlayMoves(std::string_view text, std::string* error);

// The board as the JSON lines show it: 9 strings, top row first (the marks are listed in README.md).
std::vector<std::string> BoardRows(const GameManager& gm);
// The SLF_GAMESTATE name of the manager's state.
std::string GameStateName(const GameManager& gm);

class PlayDriver : public engine::Component {
  public:
    enum class Mode { Free, Moves, Autoplay };
    static constexpr int kContinuePrice = 100;
    // Tries of a suggested move the board refuses before autoplay gives up.
    static constexpr int kRefusalRetries = 3;
    // Times the same lesson step may ask for the same move before autoplay gives up on it.
    static constexpr int kLessonRepeats = 4;

    Mode mode = Mode::Free;
    std::vector<PlayMove> moves;
    // On the play page a level ends with its fail or clear popup; a continue offer is taken this
    // many times ("ContinuePopup/Continue", while the coins last), then declined with Close twice.
    // On the bare board scene it ends with the game-over event.
    bool onPage = false;
    int continues = 0;
    // Receives each JSON line; none prints nothing.
    std::function<void(const std::string&)> output;

    // The line of the board as it stands: "moves", "score", "state", "goals", "board", "items",
    // "selected", "tutorial".
    std::string StateLine() const;
    // The level ended, or a move list ran out and the board settled.
    bool Finished() const { return finished; }
    bool Ended() const { return ended; }
    int Turns() const { return turns; }
    // Prints the end line once and stops the driver.
    void Finish();
    // PLAY on the idle step, every cell settled: the board takes a move.
    bool Settled() const;
    // The level has reached PLAY since the driver began.
    bool Playing() const;
    // "FailPopup" or "ClearPopup" has opened (its opening animation is over).
    static bool GameOverPopupOpen();
    int ContinuesTaken() const { return continuesTaken; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string TypeName() const override { return "PlayDriver"; }

  private:
    GameManager* Gm() const;
    // The next move of the mode; false when there is none to make now.
    bool NextMove(PlayMove& move);
    void Perform(const PlayMove& move);
    // The pointer events of the entry at the front of the queue, one a frame; false once it is
    // all sent (or was skipped).
    bool StepGesture(GameManager& gm);
    void Emit();
    // Free play: the line of a move made since the last one.
    void ReportFreeMove();
    // Answers the continue offer with a click; true while popups hold the board.
    bool StepPopups();
    void Click(const char* path);

    size_t nextMove = 0;
    int turns = 0;
    bool awaitingSettle = false;
    int movesBefore = 0;           // the moves counted when the last gesture began
    int settleDelay = 0;           // frames before a made move may count as settled
    std::vector<PlayMove> queued;  // pointer gestures not yet injected
    int gestureStep = 0;
    int reportedMoves = 0;  // free play: the move count of the last line
    bool ended = false;
    bool finished = false;
    bool gameOverSeen = false;
    bool sawPlayPage = false;
    bool reachedPlay = false;
    int refusals = 0;  // the current suggestion refused this many times in a row
    int lessonRepeats = 0;  // the lesson asked for the same move this many times in a row
    std::string lastLessonMove;
    bool lessonMove = false;  // the move being made is the lesson's
    int continuesTaken = 0;
    int closeClicks = 0;
    std::optional<engine::Vector2> pendingUp;  // the release of a click pressed last frame
    std::optional<engine::Vector2> pressAt;    // where the current press goes down and up
    int clickCooldown = 0;
    engine::Subscription gameOver;
};

class PlayScene {
  public:
    static constexpr const char* kName = "Level";

    struct Setup {
        std::shared_ptr<Data::Level> level;  // a copy for play
        std::optional<uint32_t> seed;        // seeds both random sources before the level is built
        PlayDriver::Mode mode = PlayDriver::Mode::Free;
        std::vector<PlayMove> moves;
        std::function<void(const std::string&)> output;
        // The driver joins the play page of the "Play" scene (AttachDriver) instead of this scene.
        bool onPage = false;
        int continues = 0;
    };

    // The setup the next build of the scene uses.
    static void Configure(Setup setup);
    // On a configured page setup: the driver's object in the scene being built.
    static void AttachDriver();
    // Registers the builder under "Level".
    static void Register();
    static void Build(engine::Scene& scene);
    // The camera over the middle cell, the nine columns and a little margin across the screen.
    static void FrameBoard(engine::Camera& camera, const GameManager& gm);

    // The objects of the scene built last; valid while that scene lives.
    static BoardScene& Current();
    // The driver of the live scene; none once it is gone.
    static PlayDriver* Driver();
};
