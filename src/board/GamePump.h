#pragma once
// The steps of a turn. The game manager's step routine calls the current step once a frame in play
// and bonus time; each step looks at the board and answers the step for the next frame: itself while
// it waits, or another. The manager owns one of each for its whole life.
//
// The steps whose mechanisms are not on the board yet stand in their final places and hand over at
// once as the chain of a turn gives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Ref.h"

class Board;
class GameManager;
class GamePiece;
class PieceDefinition;
class JamJar;

class GamePump {
  public:
    virtual ~GamePump() = default;
    virtual PUMP_STATE State() const = 0;
    // One frame's work; the step for the next frame.
    virtual GamePump* Next() = 0;
    // Clears the step's per-level state.
    virtual void ResetPump() {}

    static GameManager* GM();
    // The end-of-turn decision: refill after collected treasure, announce the settled board, then
    // clear, a last hit of the specials, fail, or back to the player.
    static GamePump* GetNextPhaseOfEnd();
};

template <PUMP_STATE S>
class PumpOf : public GamePump {
  public:
    PUMP_STATE State() const override { return S; }
};

// The player's step: hands over on flagged cells, runs the hint timer, shuffles a board without a
// move and places waiting boosters.
class IdlePump : public PumpOf<PUMP_STATE::IDLE> {
  public:
    GamePump* Next() override;
    // Seconds left before the next hint; never reset by a level reset, so it carries over.
    float idleTime = 0;
};
// Holds the chain after a combination: at least MinWaitTime, then until the board settles and no
// long special routine holds PumpLock.
class WaitStablePump : public PumpOf<PUMP_STATE::WAIT> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    float elapsedTime = 0;
    float MinWaitTime = 0;
    // ---- rainbow ----
    // How many long special routines hold the step; it waits while any does. Each routine gives
    // back only what it took, so overlapping routines keep the board waiting until the last ends.
    int PumpLock = 0;
    // Takes one hold; the answer is the ticket its release must show.
    uint64_t TakePumpLock();
    // Gives one hold back; a ticket from before the last clear gives back nothing.
    void ReleasePumpLock(uint64_t ticket);
    // No hold left, and every ticket given so far is void (a reset, the end of a game).
    void ClearPumpLock();
    // ---- end of rainbow ----

  private:
    // rainbow
    uint64_t pumpLockEpoch = 0;
};
// Starts the manager's shuffle and waits for it; then back to the idle step.
class ShufflePump : public PumpOf<PUMP_STATE::SHUFFLE> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    bool shuffled = false;
};
// Gravity and refill: one pass over the cells a frame until every cell has come to rest.
class DropPump : public PumpOf<PUMP_STATE::DROP> {
  public:
    // The cells where new pieces enter, listed at every reset.
    std::vector<Board*> spawnableTopBoards;
    int retryCount = 0;

    GamePump* Next() override;
    void ResetPump() override;
};
// Clears the runs of the settled board: each flagged cell, with its row and column runs, is offered
// to the rule objects that have a match condition, last registered first; an accepted run is hit,
// scored with the combo, and its neighbours are splashed.
class MatchPump : public PumpOf<PUMP_STATE::MATCH> {
  public:
    GamePump* Next() override;
    // Offers bd and its runs to pd and carries out an accepted match; the lists are emptied then.
    bool Match(PieceDefinition* pd, Board* bd, std::vector<Board*>& linkedCubesX,
               std::vector<Board*>& linkedCubesY);
    // Adds bd's neighbours that a run of matchColorIndex splashes and that are not listed yet.
    static void FindSplashTargets(Board* bd, int matchColorIndex, std::vector<Board*>& splashTargets);
    // The piece views whose destroy effect gives the view back at its start.
    static bool IsShowEffectPiece(PieceDefinition* pd);
};
class ClearPump : public PumpOf<PUMP_STATE::CLEAR> {
  public:
    GamePump* Next() override;
};
class FailPump : public PumpOf<PUMP_STATE::FAIL> {
  public:
    GamePump* Next() override;
};
// ---- trailers and penguins ----
class Trailer;
namespace engine {
class Sequence;
}
// Drives every trailer that owes moves one road cell per pass, until no moves are owed.
class TrailerPump : public PumpOf<PUMP_STATE::TRAILER> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // The end of one trailer's move from b1 into b2.
    void OnCompleteMove(Trailer* t, Board* b1, Board* b2);
    // A colour for the cell a trailer leaves that none of its four neighbours shows, when the bag
    // allows one.
    static int GetNoMatchColor(Board* bd);

    // The first trailer of each colour in board order, taken into the current pass.
    std::vector<Board*> trailerList;
    // Some trailer's move of the current pass is still under way.
    bool moving = false;
    int moveCount[6] = {};

  private:
    // One trailer's move of a pass, on its own sequence: removing one trailer (its goal completes
    // its view's tweens) must not end another's move.
    struct Move {
        engine::Ref<Trailer> view;
        Board* from = nullptr;
        Board* to = nullptr;
        std::shared_ptr<engine::Sequence> sequence;
        bool traded = false;  // the trailer and the piece ahead have traded cells
        bool done = false;
    };
    // Ends a move exactly once, whether its sequence ran to its end or was cut short.
    void FinishMove(const std::shared_ptr<Move>& move);

    std::vector<std::shared_ptr<Move>> movesUnderWay;
};
// ---- end of trailers and penguins ----
// ---- jam jar and cutters ----
// Feeds each jam jar the settled normal piece of its colour above it, one a pass, and bursts a full
// jar, one at a time; the chain stays here while a burst plays.
class JamJarPump : public PumpOf<PUMP_STATE::JAMJAR> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // The first full jar goes into explodBds; true when there is one.
    bool IsExplod();
    // The piece on bdTop flies into the jar on bd and is destroyed as it arrives.
    void Move(Board* bd, Board* bdTop, std::function<void()> onComplete);
    // Bursts the jar of explodBds.
    void PerformPower();
    // A jar cell's view; none once the cell holds no jar.
    static JamJar* JarOf(Board* bd);

    // The jars still on the board, in board order.
    std::vector<Board*> jamjars;
    std::vector<Board*> explodBds;
    bool exploded = false;
    int explodedCount = 0;
};
// Fires each cookie cutter once a level, under a settled normal piece of its colour; then opens the
// once-per-move steps when the player moved.
class CookieCutterPump : public PumpOf<PUMP_STATE::COOKIECUTTER> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // The cutters that have not fired, in board order.
    std::vector<Board*> cookieCutters;
};
// ---- end of jam jar and cutters ----
class TimebombPump : public PumpOf<PUMP_STATE::TIMEBOMB> {
  public:
    GamePump* Next() override;
};
// ---- mystery and snow ----
// Grows one snowman a move onto a neighbour: from the chocolate caramels first, else from the
// snowmen; none in a move that hit a snowman or made one otherwise.
class SnowmanPump : public PumpOf<PUMP_STATE::SNOWMAN> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // One new snowman from the caramels (isGenerator) or the snowmen; false when none could grow.
    bool Proliferate(bool isGenerator);
    // The cells above, below, left and right of bd a snowman may take; none for a caged bd.
    std::vector<Board*> GetProliferatableBoards(Board* bd, bool isGenerator);
    static bool IsProliferatableBoard(Board* bd);
};
// ---- end of mystery and snow ----
// ---- jam jar and cutters ----
// Once a move, on a settled board, gives every piece on a colour changer a colour from the bag.
class ColorChangerPump : public PumpOf<PUMP_STATE::COLORCHANGER> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    int transformCount = 0;
    bool transformed = false;
};
// ---- end of jam jar and cutters ----
// ---- trailers and penguins ----
// Every penguin jumps one step up, once per move; one that cannot climb further escapes.
class PenguinJumpPump : public PumpOf<PUMP_STATE::PENGUIN_JUMP> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // The penguin in bd trades places with the piece in top.
    void Jump(Board* bd, Board* top);
    // The cell a penguin in bd jumps to; none above the top row.
    static Board* FindTarget(Board* bd);

    int jumpCount = 0;
    bool jumped = false;

  private:
    // trailers and penguins
    std::vector<std::shared_ptr<engine::Sequence>> sequences;
};
// Brings one penguin in at a spawn cell when the penguin generator allows it.
class PenguinSpawnPump : public PumpOf<PUMP_STATE::PENGUIN_SPAWN> {
  public:
    GamePump* Next() override;
    void ResetPump() override;

    int spawnCount = 0;
    bool spawned = false;

  private:
    // trailers and penguins
    std::shared_ptr<engine::Sequence> sequence;
};
// ---- end of trailers and penguins ----
// ---- conveyors and portals ----
// Once per move every switch group passes its pieces one position on, in Index order; the last
// position's piece goes to the first.
class SwitchPump : public PumpOf<PUMP_STATE::SWITCH> {
  public:
    GamePump* Next() override;
    void ResetPump() override;
    // Finds the groups: each group's cells in Index order, groups in the order first met.
    void UpdateSwitchGroups();
    // Spins bd's piece out and fromPiece in at bd; the cell is flagged for both checks at the end.
    void MovePieceToBoardCenter(Board* bd, std::shared_ptr<GamePiece> fromPiece);

    int moveCount = 0;
    bool moved = false;
    std::vector<std::pair<int, std::vector<Board*>>> switchGroups;
};
// Once per move every belt line standing on basic floor moves its pieces one cell along; a piece
// leaving an exit comes back at the line's entrance, or through matching portal numbers at another
// line's entrance. When anything moved, the turn goes back to matching.
class ConveyorPump : public PumpOf<PUMP_STATE::CONVEYOR> {
  public:
    struct Line {
        std::vector<Board*> cells;  // in belt order
        // Portal numbers of the entrance and the exit as they take effect: numbers that do not
        // join lines into closed chains are reported at reset and read as 0.
        int entryPortal = 0;
        int exitPortal = 0;
        int chain = -1;  // lines joined by portal numbers share a chain and move together or not at all
    };

    GamePump* Next() override;
    void ResetPump() override;
    void UpdateConveyors();
    // Every cell stands on the basic floor.
    static bool IsMoveable(const std::vector<Board*>& line);

    int moveCount = 0;
    bool moved = false;
    std::vector<Line> conveyors;

  private:
    void CheckPortalChains();
    void MoveLine(Line& line, std::vector<size_t>& work, std::shared_ptr<GamePiece>& exitPiece,
                  std::shared_ptr<GamePiece>& carried, bool& carriedSet, std::optional<size_t>& forced);
};
// ---- end of conveyors and portals ----
