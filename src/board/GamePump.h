#pragma once
// The steps of a turn. The game manager's step routine calls the current step once a frame in play
// and bonus time; each step looks at the board and answers the step for the next frame: itself while
// it waits, or another. The manager owns one of each for its whole life.
//
// The steps whose mechanisms are not on the board yet stand in their final places and hand over at
// once as the chain of a turn gives it.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardTypes.h"

class Board;
class GameManager;
class PieceDefinition;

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
    bool moving = false;
    int moveCount[6] = {};

  private:
    // trailers and penguins
    std::shared_ptr<engine::Sequence> sequence;
};
// ---- end of trailers and penguins ----
class JamJarPump : public PumpOf<PUMP_STATE::JAMJAR> {
  public:
    GamePump* Next() override;
};
class CookieCutterPump : public PumpOf<PUMP_STATE::COOKIECUTTER> {
  public:
    GamePump* Next() override;
};
class TimebombPump : public PumpOf<PUMP_STATE::TIMEBOMB> {
  public:
    GamePump* Next() override;
};
class SnowmanPump : public PumpOf<PUMP_STATE::SNOWMAN> {
  public:
    GamePump* Next() override;
};
class ColorChangerPump : public PumpOf<PUMP_STATE::COLORCHANGER> {
  public:
    GamePump* Next() override;
};
class SwitchPump : public PumpOf<PUMP_STATE::SWITCH> {
  public:
    GamePump* Next() override;
};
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
class ConveyorPump : public PumpOf<PUMP_STATE::CONVEYOR> {
  public:
    GamePump* Next() override { return GetNextPhaseOfEnd(); }
};
