#pragma once
// The view of a dispenser: a cell (or a spot above a column) that releases pieces of one type
// chosen by the level's setting, under a budget, an interval in moves and a minimum and maximum on
// the board. The counters live in one table per piece type, shared by every dispenser of the type.
//
// A release is prepared while the drop step fills the cell below (the cell gets a normal piece at
// once) and made at the end of that pass, when the normal piece becomes the released one.
#include <map>
#include <string>
#include <vector>

#include "board/Panel.h"
#include "board/PieceDefinition.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "leveldata/Records.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine
class Board;

struct SpecialCreatorInfo {
    int spawnCount = 0;      // budget left until the next refill
    int interval = 0;        // moves counted
    int targetInterval = 0;  // moves needed: the sum of the intervals of the level's dispensers
    std::string spriteName;
};

class SpecialCreator : public Panel {
  public:
    static constexpr int kSortingOrder = 3;

    // Parts of the template: "content" (the body, hidden by Hide), "content/image" (the released
    // type's sprite) and "content/handle"; the animator sits on the view itself.
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::SpriteRenderer> image;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::SpriteRenderer>> images;
    engine::Ref<engine::GameObject> handle;
    // The reserved release: its definition and its target cell.
    PieceDefinition* pd = nullptr;
    Board* bd = nullptr;
    int typeIndex = -1;
    PieceDefinition::PieceType spawnPieceType = PieceDefinition::PieceType::NONE;
    // Released a piece since its type's budget was last refilled.
    bool spawned = false;

    // Piece type -> its shared counters; the types a dispenser can release.
    static std::map<PieceDefinition::PieceType, SpecialCreatorInfo> SpecialCreatorInfoDict;
    // Every type's moves needed back to 0, before a level's dispensers add theirs.
    static void ResesetTarget();
    // The current level's dispenser setting `index`; none past the level's list (reported when
    // `report` is set).
    static const Data::ImpressionInfo* Setting(int index, bool report);

    void Init() override;
    void Reset() override;
    void OnEnable() override;
    void OnDisable() override;
    // Takes setting `colorIndex`: the type it releases, that type's moves needed raised by the
    // setting's interval, and the type's sprite. A setting the level lacks, or a type no dispenser
    // releases, is reported and leaves the view releasing nothing.
    void ChangePanelInfo(int colorIndex, int durability) override;

    int TypeIndex() const { return typeIndex; }
    // The type's budget left; 0 for a view that releases nothing.
    int SpawnCount() const;
    bool HasRemainCount() const { return SpawnCount() > 0; }
    // Pieces of the released type on the board.
    int TotalCount() const;
    // May it release now; `isNeed2Spawn` (an owed release) skips the budget, minimum and interval.
    bool IsChanceOfSpawn(bool isNeed2Spawn) const;
    void ReserveSpawn(PieceDefinition* definition, Board* target);
    // A release was made: the switch plays, the type's budget drops by one.
    void Spawned();
    void SetSwitch(bool isOn);
    void Hide();

    std::string TypeName() const override { return "SpecialCreator"; }

  private:
    SpecialCreatorInfo* Entry() const;
    void OnGameReady();
    void OnPlayerMove();
    void OnBoardStable();

    engine::Subscription readySubscription;
    engine::Subscription moveSubscription;
    engine::Subscription stableSubscription;
};
