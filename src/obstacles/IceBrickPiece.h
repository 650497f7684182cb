#pragma once
// Ice bricks: a coloured piece frozen in ice. It matches like a normal piece; broken, it leaves the
// piece inside in its own cell and colour (a normal piece, a line piece, or for the double brick a
// single brick). The generator never makes one: they come from the level's entries, the mystery
// piece and double bricks.
#include <memory>
#include <string>
#include <vector>

#include "board/HitTargets.h"
#include "board/PieceDefinition.h"

class IceBrickBasePiece : public PieceDefinition, public BlockerAfterPiece {
  public:
    // The goal every single, horizontal and vertical brick counts.
    static constexpr const char* kGoalKey = "ELIMINATE_ICEBRICK";
    // The bonus of a brick broken while its goal is open.
    static constexpr int kGoalScore = 20;

    bool IsBlocker() const override { return true; }
    int BlockerType() const override { return Type(); }
    int Type() const { return BlockerAfterPiece::ICE_BRICK; }
    // Never generated.
    bool CanSpawn(Point /*cell*/) { return false; }
    bool IsChanceOfSpawn(Point cell) override { return CanSpawn(cell); }
    PieceDefinition* GetSpawnableDefinition(Point cell) override {
        return IsChanceOfSpawn(cell) ? this : nullptr;
    }
    // A real colour from the bag, as the brick shows one.
    int GetColorIndex() override { return GetRandomColorIndex(); }
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;

    // The ice layers of the kind; the double brick's second layer works through its after-piece.
    virtual int GetIceBrickCount() const = 0;

    std::string TypeName() const override { return "IceBrickBasePiece"; }

  private:
    // The normal piece's rule object, whose run rules the bricks share.
    PieceDefinition* NormalRules() const;
};

class IceBrickPiece : public IceBrickBasePiece {
  public:
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::NORMAL); }
    int GetIceBrickCount() const override { return 1; }
    std::string TypeName() const override { return "IceBrickPiece"; }
};

class IceBrick2Piece : public IceBrickBasePiece {
  public:
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::ICE_BRICK); }
    int GetIceBrickCount() const override { return 2; }
    std::string TypeName() const override { return "IceBrick2Piece"; }
};

class IceBrickHorizontalPiece : public IceBrickBasePiece {
  public:
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::HORIZONTAL); }
    int GetIceBrickCount() const override { return 1; }
    std::string TypeName() const override { return "IceBrickHorizontalPiece"; }
};

class IceBrickVerticalPiece : public IceBrickBasePiece {
  public:
    int AfterPieceIndex() const override { return static_cast<int>(PieceType::VERTICAL); }
    int GetIceBrickCount() const override { return 1; }
    std::string TypeName() const override { return "IceBrickVerticalPiece"; }
};
