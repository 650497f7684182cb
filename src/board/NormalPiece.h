#pragma once
// The rule object of the ordinary coloured piece.
#include <functional>

#include "board/PieceDefinition.h"

class NormalPiece : public PieceDefinition {
  public:
    // Assigned and cleared by the quest module; raised with the colour of every destroyed piece.
    static std::function<void(int)> OnAchieveQuest;

    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    PieceDefinition* GetSpawnableDefinition(Point pt) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;

    std::string TypeName() const override { return "NormalPiece"; }
};
