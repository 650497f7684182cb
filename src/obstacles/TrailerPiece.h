#pragma once
// Trailers: a coloured cart that travels its road, one cell for each move its colour has earned,
// and counts the trail goal when it leaves the board at the road's end. Normal pieces of its
// colour destroyed by anything but a trailer earn it one move between two of its moves; every
// destroyed paw of its colour earns one. The paw is a matchable piece placed by the level or
// released by dispensers; the goal flag stands on the road's last cell.
#include <string>
#include <vector>

#include "board/PieceDefinition.h"

class TrailerPiece : public PieceDefinition {
  public:
    static constexpr const char* kMissionKey = "ELIMINATE_TRAIL";

    // The road of a trailer entry, its info text {"i":[cell indices x + 9y in travel order]}.
    struct Info {
        std::vector<int> roadIndexs;
        // A malformed text is reported and gives no road.
        static Info Parse(const std::string& json);
        std::string ToText() const;
    };

    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    std::string TypeName() const override { return "TrailerPiece"; }
};

class TrailerGoalPiece : public PieceDefinition {
  public:
    std::string TypeName() const override { return "TrailerGoalPiece"; }
};

class TrailerPawPiece : public PieceDefinition {
  public:
    // Runs are judged as the normal piece judges them.
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    // Paws never drop in from the top.
    PieceDefinition* GetSpawnableDefinition(Point) override { return nullptr; }
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    std::string TypeName() const override { return "TrailerPawPiece"; }

  private:
    PieceDefinition* Normal() const;
};
