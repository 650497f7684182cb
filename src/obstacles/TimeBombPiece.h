#pragma once
// The time bomb: a coloured piece that shows the moves left before it goes off. Every player move
// (the swipe booster's exchange too) lowers each bomb's counter by one; a bomb still on the board
// at 0 or less when the move has settled loses the level, unless that move met every goal.
// Destroying one counts the time-bomb goal. Bombs drop in under the level's move-bomb generator,
// stand on the board from its entries with their own counter, or come from the mystery piece.
//
// The counter lives in the piece layer (GamePiece::FallBackTime); the TimeBomb view only shows it,
// so a bomb without a view keeps its count.
#include <memory>
#include <string>

#include "board/PieceDefinition.h"
#include "engine/core/Event.h"

class GameManager;

class TimeBombPiece : public PieceDefinition {
  public:
    static constexpr const char* kMissionKey = "ELIMINATE_TIMEBOMB";
    // Paid on top of the destroy score while the time-bomb goal is open.
    static constexpr int kMissionScore = 150;
    // Moves a continue after a time-bomb loss gives every bomb.
    static constexpr int kContinueMoves = 5;
    // The counter of a converted piece when the level's default is below 1.
    static constexpr int kConvertedFallBackTime = 9;
    // The counter plays its ticking when it reaches this.
    static constexpr int kTickingAt = 5;

    // The generator's state.
    bool spawned = false;
    int moveForTimeBomb = 0;
    int spawnableCount = 0;

    void OnEnable() override;
    void OnDisable() override;

    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    void OnPieceCreate(GamePiece* gp) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    bool IsChanceOfSpawn() override;
    PieceDefinition* GetSpawnableDefinition(Point pt) override;
    // Reads the extended record whose "f" is the bomb's own counter.
    std::shared_ptr<ExtraData> ConvertToData(const std::string& json) override;

    void OnGameReady();
    // The generator counts the move, and every bomb on the board loses one move.
    void OnPlayerMove();
    void OnBoardStable();

    // The counter of an entry record read by ConvertToData.
    static int EntryFallBackTime(const ExtraData& record);
    // The counter of a piece a conversion made (the mystery's): the level's defaultFallBackTime,
    // or 9 when that is below 1. For a time bomb it is its move counter.
    static void SetConvertedFallBackTime(GamePiece* gp);

    // Some bomb on the board has a counter of 0 or less.
    static bool AnyRunOut(const GameManager& gm);
    static void AddToEveryCounter(const GameManager& gm, int moves);
    // Every time-bomb piece at 0 or less shows its large explosion.
    static void ExplodeRunOut(const GameManager& gm);

    std::string TypeName() const override { return "TimeBombPiece"; }

  private:
    engine::Subscription gameReady;
    engine::Subscription playerMove;
    engine::Subscription boardStable;
};
