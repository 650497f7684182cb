#pragma once
// What the rainbow bomb and the rainbow X share: small special pieces that a rainbow combination
// spreads and its chain destroy sets off together. Never born from a match, they combine with
// nothing; their only behaviour is their blast when destroyed with the perform-power flag.
#include <vector>

#include "board/PieceDefinition.h"

class RainbowSmallPiece : public PieceDefinition {
  public:
    bool IsSpecial() const override { return true; }
    void OnPieceCreate(GamePiece* /*gp*/) override {}
    int OnPieceDestroy(GamePiece* /*gp*/, bool /*isByMatch*/, PieceDefinition* /*hitPD*/) override {
        return destroyScore;
    }
    float ShowDestroyEffect(GamePiece* /*gp*/, PieceDefinition* /*hitPD*/) override { return effectTime(); }

    // The i-th listed cell not already waiting for destruction is hit after start + i x step,
    // naming no hitting rule object.
    void DestroyBySequencial(const std::vector<Board*>& boards, float start, float step);

    std::string TypeName() const override { return "RainbowSmallPiece"; }
};
