#pragma once
// The X piece: born from a T or plus of short runs, it clears the four diagonals through its cell.
// With a line piece, a bomb or another X it clears all eight directions from the target cell.
#include <memory>
#include <vector>

#include "board/PieceDefinition.h"
#include "engine/core/Routine.h"

class XPiece : public PieceDefinition {
  public:
    // The diagonal walks start after this and step by sequenceDelay (0.1 s); the row and column
    // arms of the combination step faster, so they end before the diagonals.
    static constexpr float kStartDelay = 0.15f;
    static constexpr float kLineStep = 0.069524f;

    float startDelay() const override { return kStartDelay; }
    bool IsSpecial() const override { return true; }
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    void PerformPower(GamePiece* gp) override;
    bool IsCombinable(GamePiece* gp, GamePiece* other) override;
    float PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;
    // ---- mystery and snow ----
    bool IsBornOverMystery() const override { return true; }
    // ---- end of mystery and snow ----

    // The four diagonals from bd, bd itself not hit.
    void PerformXPower(Board* bd, bool showEffect);
    void PerformHorizontalPower(Board* bd);
    void PerformVerticalPower(Board* bd);
    // All eight directions from bd.
    void PerformLineXPower(Board* bd);
    // Hits each listed cell not already waiting for destruction, the i-th after start + i x step.
    void DestroyBySequencial(const std::vector<Board*>& boards, float start, float step);

    // The partner kinds an X combines with, by type number.
    static bool IsPartnerKind(const PieceDefinition* pd);

    const char* BirthSound() const override { return "special"; }
    std::string TypeName() const override { return "XPiece"; }

  private:
    engine::Routine CoPerformLineXPower(Board* from, Board* to, int score, int otherColor);
};
