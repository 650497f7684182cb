#pragma once
// Treasures: goal pieces the player brings down to the level's goal cells, where the treasure step
// takes them. The only kind is the ice pop, in four sorts; a piece's colour index is its sort. The
// statics hold the per-sort release budget shared by every treasure rule object, so a dispenser asks
// the class, not one kind.
#include <array>
#include <string>

#include "board/PieceDefinition.h"
#include "engine/core/Event.h"

class TreasurePiece : public PieceDefinition {
  public:
    enum class TREASURE_TYPE : int { ICE_POP = 0, ICE_POP2 = 1, ICE_POP3 = 2, ICE_POP4 = 3, MAX_COUNT = 4 };
    static constexpr int kTypeCount = static_cast<int>(TREASURE_TYPE::MAX_COUNT);
    // The score colour that belongs to no piece colour.
    static constexpr int kColorless = 6;

    static inline bool actived = false;
    static inline bool spawned = false;
    static inline int moveForTreasure = 0;
    // Per sort, how many more may still be released; below 0 when the board holds more than asked.
    static inline std::array<int, kTypeCount> SpawnableTypeCount{};
    // A treasure has left the board since the last one was released: the next release is forced.
    static inline bool IsNeed2Spawn = false;

    // The sort's name, as goal keys spell it; none outside the four sorts.
    static const char* SortName(int treasureType);
    // The goal key of a sort ("COLLECT_KEY_ICE_POP2"); empty outside the four sorts.
    static std::string GoalKey(int treasureType);

    // Some sort still has budget left.
    static bool IsPossible2Spawn();
    // The live ice-pop views.
    static int GetTotalTreasureCount();
    // A dispenser releases a treasure only while some sort has budget: asked when it reserves and
    // again when it releases, since other releases of the same pass may have spent the budget.
    bool IsSpawnableByCreator() override { return IsPossible2Spawn(); }
    // A treasure that left the board is owed at once.
    bool IsForcedByCreator() override { return IsNeed2Spawn; }
    void OnSpawnedByCreator(GamePiece* /*gp*/) override { IsNeed2Spawn = false; }

    virtual bool CanSpawn() { return false; }
    // A sort with budget left, drawn uniformly, and taken from its budget.
    int GetColorIndex() override;
    bool IsChanceOfSpawn() override { return true; }
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    void OnEnable() override;
    void OnDisable() override;

    std::string TypeName() const override { return "TreasurePiece"; }

    // The budget from the level's COLLECT_KEY goals, less the treasures already on the board.
    static void OnGameReady();

  protected:
    // The statics as a fresh process has them.
    static void SetupStatics();

  private:
    static inline engine::Subscription gameReady;
    static inline engine::Subscription playerMove;
    static inline engine::Subscription boardStable;
};

class IcePopPiece : public TreasurePiece {
  public:
    IcePopPiece() { SetupStatics(); }
    bool CanSpawn() override { return true; }
    float ShowDestroyEffect(GamePiece* /*gp*/, PieceDefinition* /*hitPD*/) override { return effectTime(); }
    std::string TypeName() const override { return "IcePopPiece"; }
};
