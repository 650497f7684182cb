#pragma once
// The bomb piece: born where a row run and a column run cross, it blows up the cells round it. It
// also carries the line + bomb and bomb + bomb combinations and the bomb booster's blast.
#include <cstdint>
#include <functional>
#include <vector>

#include "board/PieceDefinition.h"
#include "engine/core/Routine.h"

class BombPiece : public PieceDefinition {
  public:
    // Assigned and cleared by the quest module; raised with the pre-level booster number of the bomb.
    static std::function<void(int)> OnAchieveQuest;
    static constexpr int kBoosterBomb = 2;

    // Radius that stands for the 5 x 5 square of bomb + bomb instead of a rhombus.
    static constexpr int kBigRadius = 3;
    // The line + bomb routine's steps are this far apart.
    static constexpr float kLineBombStep = 0.5f;
    static constexpr float kLineWalkStep = 0.03f;

    float startDelay() const override { return 0.13f; }
    bool IsSpecial() const override { return true; }
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    void PerformPower(GamePiece* gp) override;
    bool IsCombinable(GamePiece* gp, GamePiece* other) override;
    float PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;

    // The cells round bd: a rhombus of the radius, or the 5 x 5 square for kBigRadius; all hit after
    // startDelay.
    void PerformBombPower(Board* bd, int radius, bool showEffect, bool includeThis);
    // The bomb booster: the rhombus of radius 2 and the cell itself.
    void PerformItemPower(Board* bd);
    // Cells waiting for destruction keep their index but are not hit again.
    void DestroyBySequencial(const std::vector<Board*>& boards, float start, float step);
    // One row (or column) through c: c itself without the waiting test, then the walk each way.
    void PerformHorizontalPower(Board* c, bool performPower);
    void PerformVerticalPower(Board* c, bool performPower);

    const char* BirthSound() const override { return "special_make_bomb"; }
    std::string TypeName() const override { return "BombPiece"; }

  private:
    // Each routine ends where the level it began in has been reset or left.
    engine::Routine CoPerformLineBombPower(Board* from, Board* to, GamePiece* gp, GamePiece* other);
    engine::Routine PerformLineBombPower(Board* bd, int colorIndex, uint64_t generation);
    engine::Routine CoPerformBombBombPower(Board* from, Board* to, GamePiece* gp, GamePiece* other);
};
