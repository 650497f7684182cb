#pragma once
// The mystery piece: a coloured piece that, once destroyed, leaves something else in its cell (a
// special piece, an obstacle, a time bomb, a snowman or snow, or a wire cage), drawn by the weights
// of the level's randomchangerConvertProbability. Mystery pieces drop in with the refill under the
// level's random-changer generator.
//
// Its goal (ELIMINATE_MYSTERY) counts in the destroy hook, so only a mystery piece that is really
// destroyed counts: a view given back to the pool by a colour change, a reset or the end of the
// level counts nothing, nor does a piece removed without its hook (a snowman growing over it, a
// forced removal).
#include <string>
#include <vector>

#include "board/PieceDefinition.h"
#include "engine/core/Event.h"
#include "obstacles/PieceGenerator.h"

namespace Data {
struct Level;
}

class MysteryPiece : public PieceDefinition {
  public:
    static constexpr const char* kMissionKey = "ELIMINATE_MYSTERY";
    // The conversion cases, the indices into the weights.
    static constexpr int kCaseCount = 15;
    static constexpr int kNone = -1;
    static constexpr int kSnowmanCase = 5;

    // The generator: moves counted, the spawned flag and the budget per settled board.
    PieceGenerator generator;

    void OnEnable() override;
    void OnDisable() override;

    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    // The removal has completed: the conversion.
    void OnPieceDestroyed(Board* bd, int prevColor) override;
    bool IsChanceOfSpawn() override;
    PieceDefinition* GetSpawnableDefinition(Point pt) override;

    void OnGameReady();
    void OnPlayerMove();
    void OnBoardStable();

    // The case the seeded generator draws from the weights: the first whose running total exceeds
    // the draw; -1 when none does. A missing list draws from nothing; a negative weight counts as 0.
    static int DrawCase(const std::vector<int>* weights);
    // Turns the emptied cell into the drawn case.
    void ConvertMysteryAfterDestroyed(Board* bd);

    std::string TypeName() const override { return "MysteryPiece"; }

  private:
    static PieceGenerator::Settings Settings(const Data::Level& level);

    engine::Subscription gameReady;
    engine::Subscription playerMove;
    engine::Subscription boardStable;
};
