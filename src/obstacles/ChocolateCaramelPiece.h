#pragma once
// The chocolate caramel: destroyed, it leaves a snowman panel in its cell; while it stands, the
// snowman step spreads snowmen from it first.
#include "obstacles/BlockerPiece.h"

class ChocolateCaramelPiece : public BlockerPiece {
  public:
    int Type() const override { return static_cast<int>(BLOCKER_TYPE::INCREASER_HOLDER); }
    int AfterPieceIndex() const override { return -1; }
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    void OnGameReady() override;

    std::string TypeName() const override { return "ChocolateCaramelPiece"; }

  protected:
    int BoardCount() const override;
};
