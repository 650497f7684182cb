#pragma once
// The sugar cookie: destroyed, it leaves a normal piece of the breaking run's colour in the quartz
// skin (colour 0 when a power without colour broke it).
#include "obstacles/BlockerPiece.h"

class SugarCookiePiece : public BlockerPiece {
  public:
    int Type() const override { return static_cast<int>(BLOCKER_TYPE::CHANGER_TO_NORMALBLOCK); }
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::NORMAL); }
    float ShowDestroyEffect(GamePiece*, PieceDefinition*) override { return 0.2f; }

    std::string TypeName() const override { return "SugarCookiePiece"; }

  protected:
    int BoardCount() const override;
};
