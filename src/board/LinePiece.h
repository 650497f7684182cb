#pragma once
// The line pieces: a horizontal piece clears its row, a vertical one its column, cell by cell
// outward from its own cell. Both share the match rule, the birth and the line + line power.
#include <functional>
#include <vector>

#include "board/BoardTypes.h"
#include "board/PieceDefinition.h"
#include "engine/core/Routine.h"

class LinePiece : public PieceDefinition {
  public:
    // Assigned and cleared by the quest module; raised for every line piece destroyed (the line
    // booster's quest).
    static std::function<void()> OnAchieveQuest;

    float startDelay() const override { return 0.1f; }
    float sequenceDelay() const override { return 0.05f; }
    bool IsSpecial() const override { return true; }
    void OnPieceCreate(GamePiece* /*gp*/) override {}
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    float ShowDestroyEffect(GamePiece* /*gp*/, PieceDefinition* /*hitPD*/) override { return effectTime(); }
    bool IsCombinable(GamePiece* gp, GamePiece* other) override;
    float PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;

    // Hits the cells from bd's neighbour in dir to the edge.
    void PerformLinePower(Board* bd, SLF_DIRECTION dir);
    static void RemoveNearJollyFish(std::vector<Board*>& boards, Board* bd);
    // The k-th cell is hit after start + k x step; a cell already going keeps its slot.
    void DestroyBySequencial(const std::vector<Board*>& boards, float sequenceDelay, float startDelay);
    engine::Routine CoPerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other);

    std::string TypeName() const override { return "LinePiece"; }

  protected:
    // The power of either kind: its goal, sound and beam, then both sides of its row or column.
    void PerformLine(GamePiece* gp, bool isHorizontal);
};

class HorizontalPiece : public LinePiece {
  public:
    void PerformPower(GamePiece* gp) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    std::string TypeName() const override { return "HorizontalPiece"; }
};

class VerticalPiece : public LinePiece {
  public:
    void PerformPower(GamePiece* gp) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    std::string TypeName() const override { return "VerticalPiece"; }
};
