#pragma once
// The base of the obstacle pieces: colourless pieces that leave the board when a hit destroys them,
// may leave another piece behind, and drop in with the refill under the level's blocker generator
// settings (blockerInfos, indexed by the kind's BLOCKER_TYPE).
#include <string>
#include <vector>

#include "board/HitTargets.h"
#include "board/PieceDefinition.h"
#include "engine/core/Event.h"
#include "obstacles/PieceGenerator.h"

namespace Data {
struct ImpressionInfo;
struct Level;
}  // namespace Data

class BlockerPiece : public PieceDefinition, public BlockerAfterPiece {
  public:
    enum class BLOCKER_TYPE : int {
        JOLLYFISH = 0,
        ICE_BRICK = 1,
        INCREASER_HOLDER = 2,
        CHANGER_TO_NORMALBLOCK = 3,
        MAX_COUNT = 4,
    };
    // "JOLLYFISH" ... ; empty for a value without a name.
    static std::string BlockerTypeName(int type);
    // The goal key of a kind: "ELIMINATE_BLOCKER_" + its type's name.
    static std::string GoalKey(int type);
    // The columns new blockers may take: blockerSpawnColumn, else defaultSpawnColumn, else none
    // (every column). Read afresh each time; the level record is never changed.
    static const std::vector<int>* SpawnColumns(const Data::Level& level);

    PieceGenerator generator;

    // Virtual operations added to those of PieceDefinition, in this order.
    virtual int Type() const = 0;
    int AfterPieceIndex() const override = 0;
    // The generator's answer for a new piece about to be made at cell; a yes counts as a spawn.
    virtual bool CanSpawn(Point cell);

    int BlockerType() const final { return Type(); }
    bool IsBlocker() const override { return true; }
    int GetColorIndex() override { return 0; }
    using PieceDefinition::IsChanceOfSpawn;
    bool IsChanceOfSpawn(Point pt) override { return CanSpawn(pt); }
    PieceDefinition* GetSpawnableDefinition(Point pt) override;
    // Flies the kind's goal item from the cell; answers destroyScore.
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;

    void OnEnable() override;
    void OnDisable() override;

    // The generator's handlers of the relay events.
    virtual void OnGameReady();
    void OnPlayerMove();
    void OnBoardStable();

    // The level's settings of this kind; none when the level has no entry for it.
    const Data::ImpressionInfo* Info() const;

    std::string TypeName() const override { return "BlockerPiece"; }

  protected:
    // How many of the kind stand on the board now, counted afresh each time.
    virtual int BoardCount() const = 0;
    // Whether the level's settings make this kind the one generated.
    virtual bool Generates(const Data::ImpressionInfo&) const { return true; }
    // The pooled effect shown at the goal widget when the item arrives; none by default.
    virtual const char* GoalArrivalEffect() const { return nullptr; }

  private:
    engine::Subscription readySubscription;
    engine::Subscription moveSubscription;
    engine::Subscription stableSubscription;
};
