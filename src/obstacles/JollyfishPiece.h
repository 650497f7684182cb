#pragma once
// The jollyfish: a blocker that a line's walk stops at. Its generator runs only in levels whose
// jollyfish settings name this kind (spawnType), and counts every jollyfish view on the board.
#include "obstacles/BlockerPiece.h"

class JollyfishPiece : public BlockerPiece {
  public:
    int Type() const override { return static_cast<int>(BLOCKER_TYPE::JOLLYFISH); }
    int AfterPieceIndex() const override { return -1; }
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    // A level that generates the other jollyfish kind still restarts the move count.
    void OnGameReady() override;

    std::string TypeName() const override { return "JollyfishPiece"; }

  protected:
    int BoardCount() const override;
    bool Generates(const Data::ImpressionInfo& info) const override;
    const char* GoalArrivalEffect() const override { return "CrashTireEffect"; }
};
