#pragma once
// The two-layer jollyfish: a hit leaves a one-layer jollyfish in its place, so it takes two hits;
// only the second counts the jollyfish goal.
#include "obstacles/JollyfishPiece.h"

class Jollyfish2Piece : public JollyfishPiece {
  public:
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::JOLLYFISH); }
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;

    std::string TypeName() const override { return "Jollyfish2Piece"; }
};
