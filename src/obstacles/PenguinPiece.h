#pragma once
// The penguin: a coloured goal piece that climbs. After each player move every penguin jumps up one
// step, over holes, spider webs and magic scrolls, and trades places with the piece it lands on; a
// penguin with nowhere left to climb escapes and becomes a normal piece of its colour, owed back
// to the board. Destroying a penguin counts the penguin goal.
//
// Penguins come in at the level's climberSpawn cells under a generator like the time bomb's: a
// move counts while fewer than climberMaxOnScreen penguins stand on the board, one may come in
// once climberGenerateInterval moves have been counted, and at most max(1, climberGenerateInterval)
// come in between two settled boards.
#include <string>

#include "board/Block.h"
#include "board/PieceDefinition.h"
#include "engine/core/Event.h"
#include "engine/render/Animator.h"
#include "obstacles/PieceGenerator.h"

class PenguinPiece : public PieceDefinition {
  public:
    static constexpr const char* kMissionKey = "ELIMINATE_BUTTERFLY";

    // The counters: climberGenerateInterval is generator.interval, spawnableCount and spawned its
    // namesakes.
    PieceGenerator generator;

    void OnEnable() override;
    void OnDisable() override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    // Whether a penguin may come in now; a yes uses one of the settled board's budget.
    bool IsChanceOfSpawn() override;

    void OnGameReady();
    void OnPlayerMove();
    void OnBoardStable();
    // The level's generator settings.
    static PieceGenerator::Settings Settings();

    std::string TypeName() const override { return "PenguinPiece"; }

  private:
    engine::Subscription gameReady;
    engine::Subscription playerMove;
    engine::Subscription boardStable;
};

// The penguin's look: one child per colour, each with its own animator ("idle", "fly").
class Penguin : public Block {
  public:
    // The penguin views enabled now: the generator's count of penguins in play.
    static inline int TotalCount = 0;
    engine::Animator* animator = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void SetColor(int colorIndex) override;
    void Play(const char* state);

    std::string TypeName() const override { return "Penguin"; }
};
